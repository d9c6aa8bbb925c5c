// What screen readers learn about the windows: a name for every control, the roles and
// descriptions of the text area and the message line, and the events that announce a new
// message or status. The events reach an update handler only while an accessibility bridge is
// active; CTest runs this program a second time on an X server with the accessibility bus.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>
#include <utility>

#include "fonts.h"
#include "helpviewer.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::Controls;
using sorvane::testing::Greeting;
using sorvane::testing::OpenWindow;
using sorvane::testing::WindowUnderTest;

namespace {

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// The events that the update handler receives: the object's name and the event's type.
QList<std::pair<QString, QAccessible::Event>> Received;

void Record(QAccessibleEvent* event) {
  Received.append(
      {event->object() != nullptr ? event->object()->objectName() : QString(), event->type()});
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutes(); }

  void everyControlHasAName() {
    WindowUnderTest w;
    w->StartUp({});
    QVERIFY(w.Show());
    w.Item("OpenFile")->trigger();
    w.Item("About")->trigger();
    HelpViewer viewer(QStringLiteral("Sorvane.hlp"));
    QList<QWidget*> windows{w.window.get(), OpenWindow("GetFile"), OpenWindow("About1"), &viewer};
    for (QWidget* window : windows) {
      QVERIFY(window != nullptr);
      const QList<QWidget*> controls = Controls(window);
      QVERIFY(!controls.isEmpty());
      for (QWidget* control : controls) {
        QAccessibleInterface* accessible = Accessible(control);
        QVERIFY(accessible != nullptr);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(window->objectName() + "." + control->objectName()));
      }
    }
  }

  void rolesNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");  // null: any
    QTest::addColumn<bool>("described");
    QTest::newRow("text area") << "Text1" << int(QAccessible::EditableText) << "Text area" << true;
    QTest::newRow("message line") << "Label1" << int(QAccessible::AlertMessage) << Greeting << true;
    QTest::newRow("status label") << "Label2" << int(QAccessible::StaticText) << "TXT mode" << true;
    QTest::newRow("prestring box")
        << "Text2" << int(QAccessible::EditableText) << "Prestring" << false;
    QTest::newRow("button") << "Command3" << int(QAccessible::Button) << "Convert ClipBoard"
                            << false;
    QTest::newRow("check box") << "Check1" << int(QAccessible::CheckBox) << "Marked text only"
                               << false;
  }

  void rolesNamesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(bool, described);
    WindowUnderTest w;
    w->StartUp({});
    QAccessibleInterface* accessible = Accessible(w.Find(qPrintable(control)));
    QVERIFY(accessible != nullptr);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(!accessible->text(QAccessible::Description).isEmpty(), described);
  }

  // The captions of the prestring box and of the dialog's boxes label them.
  void captionsLabelTheirBoxes() {
    WindowUnderTest w;
    w.Item("OpenFile")->trigger();
    QWidget* dialog = OpenWindow("GetFile");
    QVERIFY(dialog != nullptr);
    const QList<std::pair<QWidget*, QWidget*>> pairs = {
        {w.Label5(), w.Text2()},
        {dialog->findChild<QLabel*>("Label2"), dialog->findChild<QLineEdit*>("Text1")},
        {dialog->findChild<QLabel*>("Label1"), dialog->findChild<QLineEdit*>("Text2")}};
    for (const auto& [caption, box] : pairs) {
      bool labelled = false;
      for (const auto& [other, relation] : Accessible(box)->relations(QAccessible::Label)) {
        if (other->object() == caption) labelled = true;
      }
      QVERIFY2(labelled, qPrintable(box->objectName()));
    }
  }

  // A new message or status is announced with a change of name.
  void changesAreAnnounced() {
    if (!QAccessible::isActive()) {
      if (qEnvironmentVariableIsEmpty("SORVANE_ACCESSIBILITY_BUS"))
        QSKIP("no accessibility bridge is active here (CTest checks this on X11)");
      // The bridge switches itself on once it has reached the accessibility bus.
      QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }
    WindowUnderTest w;
    w->StartUp({});
    QVERIFY(w.Show());
    Received.clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Record);
    w->SetMessageLine(U"A new message");
    w->SetStatusLabel(U"Converted:");
    w.Check1()->click();  // the marked-text hint replaces the message
    QAccessible::installUpdateHandler(previous);

    auto count = [](const char* name) {
      return Received.count({QString::fromLatin1(name), QAccessible::NameChanged});
    };
    QCOMPARE(count("Label1"), 2);
    QCOMPARE(count("Label2"), 1);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
