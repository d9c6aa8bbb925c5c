// The About box: its frame, controls and tab order, the information text that can be read,
// selected and copied but not edited, and grows with the box, Close and Help.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "about1.h"
#include "fonts.h"
#include "program/store.h"
#include "recordingplatform.h"

using namespace sorvane;

namespace {

// A control of a window, by name.
template <typename Control>
Control* Find(const QWidget* window, const char* name) {
  // Looks through all descendants, not just direct children; both the type and the object name
  // must match, or the result is null.
  return window->findChild<Control*>(QString::fromLatin1(name));
}

}  // namespace

// Builds a new About box in each test and checks it through its child widgets, found by object
// name. Qt Test runs initTestCase first and then the other slots in the order they are declared,
// all on one object, so the working directory, the platform and the store are shared. Data
// directories that one test puts in the store are still there for the next. Boxes that a test
// closes are made with new, since closing deletes them; the others live on the stack and are never
// closed.
class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InstallFontSubstitutes();
    QVERIFY(workDir_.isValid());
    // The information text names the current directory, so the tests run in a temporary one, whose
    // path they can look for and count.
    QVERIFY(QDir::setCurrent(workDir_.path()));
  }

  void frameAndTitle() {
    About1 box(platform_, store_);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Sorvane 1.0"));
    QCOMPARE(box.pos(), QPoint(3, 22));
    QCOMPARE(box.size(), QSize(502, 338));
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(box.isWindow());
    QVERIFY(!box.isModal());
    // Closing deletes the box, so a box on the stack, as here, must go out of scope without being
    // closed.
    QVERIFY(box.testAttribute(Qt::WA_DeleteOnClose));
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("information text") << "Text1" << QRect(16, 48, 465, 273) << QString();
    QTest::newRow("close button") << "Command2" << QRect(392, 8, 81, 17) << "Close";
    QTest::newRow("version line") << "Label1" << QRect(80, 8, 273, 17)
                                  << "About Sorvane version 1.0 rev. 0004";
    QTest::newRow("help button") << "Command1" << QRect(392, 24, 81, 17) << "Help";
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    About1 box(platform_, store_);
    auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Only buttons and labels have a caption to compare. For Text1 both casts give null, so the
    // empty caption in its row is not checked.
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
  }

  void versionLineFont() {
    About1 box(platform_, store_);
    const QFont font = Find<QLabel>(&box, "Label1")->font();
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pointSizeF(), 9.6);
    QVERIFY(font.bold());
  }

  void tabOrder() {
    About1 box(platform_, store_);
    const QStringList names{"Text1", "Command2", "Label1", "Command1"};
    QStringList order;
    // The focus chain is a ring that also holds widgets Qt makes inside the controls, so the walk
    // ends on coming back to the box and keeps only the four names.
    for (QWidget* widget = box.nextInFocusChain(); widget != &box;
         widget = widget->nextInFocusChain()) {
      if (names.contains(widget->objectName())) order.append(widget->objectName());
    }
    QCOMPARE(order, names);
  }

  void informationTextBlocks() {
    const QString text = About1::InformationText({"/opt/sorvane/bin", "/usr/share/sorvane"});
    QVERIFY(text.startsWith(QStringLiteral("Sorvane 1.0")));
    // Every LF must follow a CR. The pattern needs a character before the LF and would miss one at
    // the very start, which the check above rules out.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    const QStringList blocks = text.split(QStringLiteral("\r\n\r\n"));
    QVERIFY(blocks.size() > 1);
    // An empty block would mean two blank lines in a row or a blank line at the end: "a\r\n\r\n"
    // splits into "a" and "".
    for (const QString& block : blocks) QVERIFY(!block.isEmpty());
    for (const QString& needle :
         {QStringLiteral("Ctrl+B"), QStringLiteral("Ctrl+U"), QStringLiteral("Ctrl+A"),
          QStringLiteral("Ctrl+H"), QStringLiteral("Ctrl+D"), QStringLiteral("F1"),
          QStringLiteral("\"alphatag.dat\""), QStringLiteral("\"Sorvane.hlp\""),
          QDir::currentPath(), QStringLiteral("/opt/sorvane/bin"),
          QStringLiteral("/usr/share/sorvane")}) {
      // This also makes the order checks below meaningful, since indexOf gives -1 for a missing
      // path and that would count as coming first.
      QVERIFY2(text.contains(needle), qPrintable(needle));
    }
    // The paths are named in the order they are searched.
    QVERIFY(text.indexOf(QDir::currentPath()) < text.indexOf(QStringLiteral("/opt/sorvane")));
    QVERIFY(text.indexOf(QStringLiteral("/opt/sorvane")) <
            text.indexOf(QStringLiteral("/usr/share/sorvane")));
  }

  // A place that several ways lead to is named once: the current directory given again, a path
  // with a "..", a link to it.
  void informationTextNamesEachPlaceOnce() {
    QTemporaryDir other;
    const QString link = other.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(QDir::currentPath(), link));
    const QString current = QDir::currentPath();
    // Six paths lead to three places: the first three to the current directory, then the other
    // directory, then one place that does not exist, spelled in two ways.
    const QString text = About1::InformationText(
        {current.toStdString(),
         (current + QStringLiteral("/../") + QFileInfo(current).fileName()).toStdString(),
         link.toStdString(), other.path().toStdString(), "/no/such/place", "/no/such/./place"});
    QCOMPARE(text.count(current), 1);
    // The link lies inside this directory, so naming the link by its own path would make the count
    // 2.
    QCOMPARE(text.count(other.path()), 1);
    // Both spellings contain "/no/such/", so a missing place must still be named, and the "." must
    // not make it a second one.
    QCOMPARE(text.count(QStringLiteral("/no/such/")), 1);
  }

  // The text is read-only but neither disabled nor locked: it can be selected and copied, and
  // each block flows as one paragraph; a directory keeps a line of its own.
  void informationTextIsReadOnlySelectableAndFlows() {
    store_.DataDirectories = {"/usr/share/sorvane"};
    About1 box(platform_, store_);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPlainTextEdit* text = Find<QPlainTextEdit>(&box, "Text1");
    const QString shown = text->toPlainText();
    const QString information = About1::InformationText(store_.DataDirectories);
    // Each line break on either side becomes one blank, so the texts agree whether a break was
    // kept or turned into a blank to let the paragraph flow.
    QCOMPARE(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QString(information).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    // A break may stand only next to another break, as between blocks, or before a line that
    // begins with a blank, as the indented directories do.
    QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[^\n]\n[^ \n]"))),
             qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("\n  /usr/share/sorvane")));
    QVERIFY(text->isEnabled());
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->frameShape(), QFrame::NoFrame);

    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), shown);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), shown);
    // The click drops the selection left by Ctrl+A, so the selection found at the end can only
    // come from the drag.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(text->viewport(), QPoint(300, 40));
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, QPoint(300, 40));
    QVERIFY(text->textCursor().hasSelection());
  }

  // The text keeps its margins to the box's edges as the box grows and shrinks.
  void informationTextGrowsWithTheBox() {
    About1 box(platform_, store_);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPlainTextEdit* text = Find<QPlainTextEdit>(&box, "Text1");
    const QRect before = text->geometry();
    box.resize(box.size() + QSize(120, 80));
    // Only the right and bottom edges move, by just what the box gained.
    QCOMPARE(text->geometry(), before.adjusted(0, 0, 120, 80));
    // Smaller than the margins: the text starts at 16, 48 and leaves 21 to the right and 17 below,
    // so 10 by 10 would give it -27 by -55. It must stop at 1 by 1.
    box.resize(10, 10);
    QCOMPARE(text->size(), QSize(1, 1));
  }

  void closeDestroysAndAFreshBoxFollows() {
    QPointer<About1> box = new About1(platform_, store_);
    const QString first = Find<QPlainTextEdit>(box, "Text1")->toPlainText();
    box->show();
    QTest::mouseClick(Find<QPushButton>(box, "Command2"), Qt::LeftButton);
    // The box is not deleted within the click itself but once the event loop runs, so the check is
    // repeated until the QPointer turns null.
    QTRY_VERIFY(box.isNull());
    About1 again(platform_, store_);
    QCOMPARE(Find<QPlainTextEdit>(&again, "Text1")->toPlainText(), first);
  }

  void escapeCloses() {
    QPointer<About1> box = new About1(platform_, store_);
    box->show();
    box->activateWindow();
    // Without an active window there is no focus widget to send the key to.
    QVERIFY(QTest::qWaitForWindowActive(box));
    // Escape goes to whichever control has the focus at the start, not to the box itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(box.isNull());
  }

  void helpStartsTheViewerAndKeepsTheBoxOpen() {
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    QFile help(dataDir.filePath(QStringLiteral("Sorvane.hlp")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    // An empty file will do, as the test looks only at the command that is started and not at the
    // page.
    help.close();
    store_.DataDirectories = {dataDir.path().toStdString()};
    // A recorder of its own, so that the counts below hold only what this box starts.
    RecordingPlatform platform;
    About1 box(platform, store_);
    box.show();
    QTest::mouseClick(Find<QPushButton>(&box, "Command1"), Qt::LeftButton);
    QCOMPARE(platform.Started.size(), 1);
    // The viewer is this same program, started again with an option and the full path of the help
    // file found in the data directory.
    QCOMPARE(platform.Started[0].Program, QCoreApplication::applicationFilePath());
    QCOMPARE(platform.Started[0].Arguments,
             QStringList({QStringLiteral("--help-viewer"), help.fileName()}));
    QVERIFY(box.isVisible());
    QTest::mouseClick(Find<QPushButton>(&box, "Command1"), Qt::LeftButton);
    // A second click starts another viewer; the first one is not reused.
    QCOMPARE(platform.Started.size(), 2);
    QVERIFY(box.isVisible());
  }

 private:
  QTemporaryDir workDir_;
  RecordingPlatform platform_;
  Store store_;
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
