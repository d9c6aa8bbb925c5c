// The platform layer's message boxes as the user meets them: the program's title, the text as
// it is given, the buttons, and a width that leaves the window manager room for the title.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "fonts.h"
#include "platform.h"

using namespace sorvane;

namespace {

// What the open box showed, read while it waits for an answer.
struct SeenBox {
  QString Title;
  QString Text;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::Icon Icon = QMessageBox::Information;
  Qt::TextFormat Format = Qt::AutoText;
  int Width = 0;
};

// Reads the modal box that `show` opens, then presses its button `answer`.
SeenBox Inspect(const std::function<void()>& show, QMessageBox::StandardButton answer) {
  SeenBox seen;
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Buttons = box->standardButtons();
    seen.Icon = box->icon();
    seen.Format = box->textFormat();
    seen.Width = box->width();
    box->button(answer)->click();
  });
  show();
  return seen;
}

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutes(); }

  void messages_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "No text marked!";
    QTest::newRow("a name that looks like markup")
        << "Can't find <b>a.txt</b>. Check file name and path.";
    QTest::newRow("two lines") << "Text too long: 32701 char.\nMax. text length: 32700 char.";
  }

  // At least 240 pixels at 96 dpi, so that window managers show "Sorvane" whole.
  void messages() {
    QFETCH(QString, text);
    Platform platform;
    const SeenBox seen = Inspect([&] { platform.ShowMessage(text); }, QMessageBox::Ok);
    QCOMPARE(seen.Title, QStringLiteral("Sorvane"));
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.Icon, QMessageBox::NoIcon);
    QCOMPARE(seen.Format, Qt::PlainText);
    QVERIFY2(seen.Width >= 240, qPrintable(QString::number(seen.Width)));
  }

  void question_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
  }

  void question() {
    QFETCH(int, answer);
    QFETCH(bool, yes);
    Platform platform;
    bool said = !yes;
    const QString text = QStringLiteral("File exists. Do you want to overwrite?");
    const SeenBox seen =
        Inspect([&] { said = platform.AskYesNo(text); }, QMessageBox::StandardButton(answer));
    QCOMPARE(said, yes);
    QCOMPARE(seen.Title, QStringLiteral("Sorvane"));
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(seen.Width >= 240);
  }

  // A key pressed in passing never overwrites: Return and Escape answer No.
  void questionKeys_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }

  void questionKeys() {
    QFETCH(int, key);
    Platform platform;
    bool said = true;
    QTimer::singleShot(0, [key] {
      QWidget* box = QApplication::activeModalWidget();
      if (box != nullptr) QTest::keyClick(box, Qt::Key(key));
    });
    said = platform.AskYesNo(QStringLiteral("File exists. Do you want to overwrite?"));
    QVERIFY(!said);
  }
};

QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
