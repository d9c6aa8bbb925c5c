// What screen readers learn about the windows: a name for every control, the roles and
// descriptions of the text area and the message line, and the events that announce a new
// message or status. The events reach an update handler only while an accessibility bridge is
// active; CTest runs this program a second time on an X server with the accessibility bus.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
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

// AT-SPI's numbers for what the tree below reads.
constexpr uint LabelledByRelation = 2;  // the relation of a control to its caption
constexpr int ShowingState = 25;        // the object can be seen on the screen
constexpr int ReadOnlyState = 43;       // its text cannot be changed
constexpr int SensitiveState = 24;      // it reacts to the user (not disabled)

// An object of the accessibility bus: the bus name of its program and its path.
struct AtSpiObject {
  QString Bus;
  QDBusObjectPath Path;
};

// The tree of our own program as a screen reader reads it from the accessibility bus. The
// questions go out while the event loop runs, since it is this very program that answers them.
class AtSpiReader {
 public:
  bool Connect() {
    QDBusMessage address = Ask(QDBusConnection::sessionBus(),
                               QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                              "org.a11y.Bus", "GetAddress"));
    if (address.type() != QDBusMessage::ReplyMessage) return false;
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        address.arguments().value(0).toString(), QStringLiteral("sorvane-reader")));
    return bus_->isConnected();
  }

  // Our program's root: the registry lists every program, the bus tells whose is ours.
  std::optional<AtSpiObject> OurRoot() {
    for (const AtSpiObject& program : Children(
             {"org.a11y.atspi.Registry", QDBusObjectPath("/org/a11y/atspi/accessible/root")})) {
      QDBusMessage pid = Ask(*bus_, QDBusMessage::createMethodCall(
                                        "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "GetConnectionUnixProcessID")
                                        << program.Bus);
      if (pid.arguments().value(0).toLongLong() == QCoreApplication::applicationPid()) {
        return program;
      }
    }
    return std::nullopt;
  }

  QList<AtSpiObject> Children(const AtSpiObject& object) {
    QList<AtSpiObject> children;
    const QDBusMessage reply = Call(object, "GetChildren");
    if (reply.arguments().isEmpty()) return children;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      AtSpiObject child;
      list.beginStructure();
      list >> child.Bus >> child.Path;
      list.endStructure();
      children.append(child);
    }
    list.endArray();
    return children;
  }

  QString Name(const AtSpiObject& object) {
    QDBusMessage get = QDBusMessage::createMethodCall(object.Bus, object.Path.path(),
                                                      "org.freedesktop.DBus.Properties", "Get")
                       << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
    return Ask(*bus_, get).arguments().value(0).value<QDBusVariant>().variant().toString();
  }

  QString Role(const AtSpiObject& object) {
    return Call(object, "GetRoleName").arguments().value(0).toString();
  }

  bool HasState(const AtSpiObject& object, int state) {
    const QDBusMessage reply = Call(object, "GetState");
    if (reply.arguments().isEmpty()) return false;
    QList<uint> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    const auto word = static_cast<qsizetype>(state / 32);
    return word < words.size() && (words[word] & (1u << (state % 32))) != 0;
  }

  // The names of the captions that label the object.
  QStringList LabelledBy(const AtSpiObject& object) {
    QStringList names;
    const QDBusMessage reply = Call(object, "GetRelationSet");
    if (reply.arguments().isEmpty()) return names;
    const QDBusArgument relations = reply.arguments().first().value<QDBusArgument>();
    relations.beginArray();
    while (!relations.atEnd()) {
      uint type = 0;
      QList<AtSpiObject> targets;
      relations.beginStructure();
      relations >> type;
      relations.beginArray();
      while (!relations.atEnd()) {
        AtSpiObject target;
        relations.beginStructure();
        relations >> target.Bus >> target.Path;
        relations.endStructure();
        targets.append(target);
      }
      relations.endArray();
      relations.endStructure();
      if (type != LabelledByRelation) continue;
      for (const AtSpiObject& target : targets) names.append(Name(target));
    }
    relations.endArray();
    return names;
  }

 private:
  QDBusMessage Call(const AtSpiObject& object, const char* method) {
    return Ask(*bus_, QDBusMessage::createMethodCall(object.Bus, object.Path.path(),
                                                     "org.a11y.atspi.Accessible",
                                                     QString::fromLatin1(method)));
  }

  static QDBusMessage Ask(const QDBusConnection& bus, const QDBusMessage& question) {
    QDBusPendingCallWatcher watcher(bus.asyncCall(question, 5000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    return watcher.reply();
  }

  std::unique_ptr<QDBusConnection> bus_;
};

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

  // The roles of the other windows and what screen readers make of them: dialogs and frames, not
  // fillers; a read-only text and a document; the lines and the covered hint left out; a menu
  // caption read without its access letters' marks; the drive list named by its caption.
  void otherWindowsRolesAndNames() {
    WindowUnderTest w;
    w->StartUp({});
    QVERIFY(w.Show());
    w.Item("OpenFile")->trigger();
    w.Item("About")->trigger();
    HelpViewer viewer(QStringLiteral("Sorvane.hlp"));
    QWidget* dialog = OpenWindow("GetFile");
    QWidget* about = OpenWindow("About1");
    QVERIFY(dialog != nullptr && about != nullptr);
    QCOMPARE(Accessible(dialog)->role(), QAccessible::Dialog);
    QCOMPARE(Accessible(dialog)->text(QAccessible::Name), QStringLiteral("Sorvane 1.0"));
    QCOMPARE(Accessible(about)->role(), QAccessible::Dialog);
    QCOMPARE(Accessible(about)->text(QAccessible::Name), QStringLiteral("About Sorvane 1.0"));
    QCOMPARE(Accessible(&viewer)->role(), QAccessible::Window);

    QAccessibleInterface* information = Accessible(about->findChild<QPlainTextEdit*>("Text1"));
    QVERIFY(information->state().readOnly);
    QVERIFY(!information->state().disabled);
    QVERIFY(information->textInterface() != nullptr);

    QAccessibleInterface* page = Accessible(viewer.findChild<QTextBrowser*>("Browser"));
    QCOMPARE(page->role(), QAccessible::Document);
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Help page"));
    QVERIFY(page->state().readOnly);
    QAccessibleTextInterface* pageText = page->textInterface();
    QVERIFY(pageText != nullptr);
    QVERIFY(pageText->characterCount() > 0);
    QCOMPARE(pageText->text(0, pageText->characterCount()),
             viewer.findChild<QTextBrowser*>("Browser")->toPlainText());

    for (QWidget* line : {static_cast<QWidget*>(w.Line1()), w.Find("Line2")}) {
      QVERIFY(Accessible(line)->state().invisible);
    }
    QVERIFY(Accessible(w.Label3())->state().invisible);
    w.Check1()->click();
    QVERIFY(!Accessible(w.Label3())->state().invisible);
    QVERIFY(Accessible(w.Command3())->state().invisible);

    // The drive list's name on Linux is its value; its caption names it.
    auto* drives = dialog->findChild<QComboBox*>("Drive1");
    QStringList captions;
    for (const auto& [other, relation] : Accessible(drives)->relations(QAccessible::Label)) {
      captions.append(other->text(QAccessible::Name));
    }
    QCOMPARE(captions, QStringList{QStringLiteral("Drive")});
  }

  // Every menu item is read as its caption shows it, without a mark of an access letter.
  void menuItemsReadWithoutMarks() {
    WindowUnderTest w;
    QStringList read;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr) continue;
        if (child->role() == QAccessible::MenuItem) read.append(child->text(QAccessible::Name));
        walk(child);
      }
    };
    for (QMenu* menu : w->findChildren<QMenu*>()) walk(Accessible(menu));
    QVERIFY(read.contains(QStringLiteral("CAPs: Keep NL before")));
    for (const QString& name : read) QVERIFY2(!name.contains(QLatin1Char('&')), qPrintable(name));
  }

  // The tree on the accessibility bus, as a screen reader reads it: every object that shows,
  // with its name, role and caption, is printed (what Orca would say) and checked.
  void atSpiTreeReadsAsMeant() {
    if (qEnvironmentVariableIsEmpty("SORVANE_ACCESSIBILITY_BUS"))
      QSKIP("no accessibility bus here (CTest checks this on X11)");
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    WindowUnderTest w;
    w->StartUp({});
    QVERIFY(w.Show());
    w.Item("OpenFile")->trigger();
    w.Item("About")->trigger();
    HelpViewer viewer(QStringLiteral(SORVANE_DATA_DIR "/Sorvane.hlp"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    AtSpiReader reader;
    QVERIFY(reader.Connect());
    std::optional<AtSpiObject> root;
    QTRY_VERIFY_WITH_TIMEOUT((root = reader.OurRoot()).has_value(), 10000);

    // name -> role, for what shows; the names read of every object, shown or not.
    QMap<QString, QString> shown;
    QStringList readNames;
    QStringList spoken;
    const std::function<void(const AtSpiObject&, int)> walk = [&](const AtSpiObject& node,
                                                                  int depth) {
      for (const AtSpiObject& child : reader.Children(node)) {
        const QString name = reader.Name(child);
        const QString role = reader.Role(child);
        readNames.append(name);
        if (reader.HasState(child, ShowingState)) {
          QString line = QString(qsizetype{depth} * 2, QLatin1Char(' ')) + QLatin1Char('"') + name +
                         QStringLiteral("\" ") + role;
          const QStringList captions = reader.LabelledBy(child);
          if (!captions.isEmpty())
            line += QStringLiteral(", labelled \"") + captions.join(", ") + '"';
          if (reader.HasState(child, ReadOnlyState)) line += QStringLiteral(", read-only");
          if (!reader.HasState(child, SensitiveState)) line += QStringLiteral(", disabled");
          spoken.append(line);
          shown.insert(name + QLatin1Char('|') + role, line);
        }
        if (role != QStringLiteral("menu") && role != QStringLiteral("list") && depth < 8) {
          walk(child, depth + 1);
        }
      }
    };
    walk(*root, 0);
    qInfo().noquote() << "What a screen reader reads:\n" + spoken.join(QLatin1Char('\n'));

    const auto shows = [&](const QString& name, const QString& role) {
      return shown.contains(name + QLatin1Char('|') + role);
    };
    QVERIFY(shows(QStringLiteral("Sorvane 1.0"), QStringLiteral("dialog")));
    QVERIFY(shows(QStringLiteral("About Sorvane 1.0"), QStringLiteral("dialog")));
    QVERIFY(shows(QStringLiteral("Sorvane Help"), QStringLiteral("frame")));
    QVERIFY(shows(QStringLiteral("Help page"), QStringLiteral("document")));
    QVERIFY(readNames.contains(QStringLiteral("CAPs: Keep NL before")));
    for (const QString& name : readNames)
      QVERIFY2(!name.contains(QLatin1Char('&')), qPrintable(name));
    const QString information = shown.value(QStringLiteral("Information|text"));
    QVERIFY2(information.endsWith(QStringLiteral(", read-only")), qPrintable(information));
    for (const QString& line : spoken) {
      // No window is a filler (inside, Qt's unnamed parts are, and are passed over).
      if (!line.startsWith(QLatin1Char(' ')))
        QVERIFY2(!line.contains(QStringLiteral("filler")), qPrintable(line));
      QVERIFY2(!line.contains(QStringLiteral("To convert, press Ctrl-B")), qPrintable(line));
      QVERIFY2(!line.contains(QStringLiteral("separator")), qPrintable(line));
      if (line.contains(QStringLiteral("combo box")))
        QVERIFY2(line.contains(QStringLiteral("labelled \"Drive\"")), qPrintable(line));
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
