// The help command and the help viewer: where the help file is found, what is started, the
// viewer on a page, on a missing file, and the shipped manual with its topics.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>
#include <QToolButton>
#include <QtTest>
#include <vector>

#include "contrast.h"
#include "help.h"
#include "helpviewer.h"
#include "recordingplatform.h"

using namespace sorvane;

namespace {

// Tests how the help file is looked up, how the viewer is started, and how the viewer window
// behaves with good, bad and shipped pages. Small helpers write pages to temporary folders, find
// the viewer's widgets by object name and walk its parsed document; the tests combine them with a
// RecordingPlatform whose lists of started programs and messages are read back. Two pieces of
// process-wide state are shared. The current directory is moved to an empty folder before the
// first test, and later tests count on no Sorvane.hlp lying there. The application palette is
// replaced by the link colour test and put back at its end.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The anchor names and the in-page link targets of a document.
void CollectAnchors(const QTextDocument& document, QSet<QString>& names, QSet<QString>& targets) {
  // Blocks inside table cells are part of this chain too, so anchors and links in tables are
  // collected as well.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      for (const QString& name : format.anchorNames()) names.insert(name);
      const QString href = format.anchorHref();
      // The "#" is cut off so that a target has the same form as an anchor name: "#later" becomes
      // "later". Links that do not begin with "#" are left out.
      if (href.startsWith(QLatin1Char('#'))) targets.insert(href.mid(1));
    }
  }
}

// The background that the page fixes behind a block: its own or its table cell's; none when the
// block lies on the viewer's background.
QBrush FixedBackground(const QTextBlock& block) {
  // The block's own background comes first because it is painted over that of the cell.
  if (block.blockFormat().background().style() != Qt::NoBrush)
    return block.blockFormat().background();
  QTextCursor cursor(block);
  if (QTextTable* table = cursor.currentTable()) {
    const QTextTableCell cell = table->cellAt(cursor);
    // A cell without a background gives a brush of style NoBrush, which callers treat like a block
    // outside any table.
    if (cell.isValid()) return cell.format().background();
  }
  return QBrush();
}

// The lookup goes by object name, so renaming the widget in the viewer makes this return null, and
// the tests use the result unchecked.
QTextBrowser* Browser(const HelpViewer& viewer) {
  return viewer.findChild<QTextBrowser*>(QStringLiteral("Browser"));
}

QToolButton* Button(const HelpViewer& viewer, const char* name) {
  return viewer.findChild<QToolButton*>(QString::fromLatin1(name));
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other slots. In the fresh directory the bare name Sorvane.hlp matches
  // nothing by accident, whatever folder the test was started from.
  void initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QDir::setCurrent(workDir_.path()));
  }

  void startsTheViewerOnTheFileOfTheFirstDataDirectoryThatHasIt() {
    QTemporaryDir without;
    QTemporaryDir with;
    // Only the second directory gets the file, so the test passes only if the search goes on past
    // the first.
    WriteFile(with.filePath(QStringLiteral("Sorvane.hlp")), "<p>help</p>");
    RecordingPlatform platform;
    StartHelpViewer(platform, {without.path().toStdString(), with.path().toStdString()});
    QCOMPARE(platform.Started.size(), 1);
    // The viewer is this same executable started again, told apart by the --help-viewer argument.
    QCOMPARE(platform.Started[0].Program, QCoreApplication::applicationFilePath());
    QCOMPARE(platform.Started[0].Arguments,
             QStringList(
                 {QStringLiteral("--help-viewer"), with.filePath(QStringLiteral("Sorvane.hlp"))}));
    QVERIFY(platform.Messages.isEmpty());
  }

  void theCurrentDirectoryComesFirst() {
    QTemporaryDir data;
    WriteFile(data.filePath(QStringLiteral("Sorvane.hlp")), "<p>data</p>");
    WriteFile(QDir::current().filePath(QStringLiteral("Sorvane.hlp")), "<p>here</p>");
    const QString found = FindHelpFile({data.path().toStdString()});
    // Removed before the comparison, because a failing QCOMPARE leaves the function at once and
    // the file would then be found by later tests.
    QVERIFY(QFile::remove(QDir::current().filePath(QStringLiteral("Sorvane.hlp"))));
    QCOMPARE(found, QDir::current().filePath(QStringLiteral("Sorvane.hlp")));
  }

  void aHelpFileFoundNowhereIsPassedByItsBareName() {
    QTemporaryDir empty;
    QDir(empty.path()).mkdir(QStringLiteral("Sorvane.hlp"));  // a directory is no help file
    RecordingPlatform platform;
    StartHelpViewer(platform, {empty.path().toStdString()});
    QCOMPARE(platform.Started.size(), 1);
    QCOMPARE(platform.Started[0].Arguments,
             QStringList({QStringLiteral("--help-viewer"), QStringLiteral("Sorvane.hlp")}));
  }

  // The arguments the window starts the viewer with, as the viewer's process receives them.
  void viewerStartedAsTheWindowStartsItShowsTheManual() {
    RecordingPlatform platform;
    StartHelpViewer(platform, {SORVANE_DATA_DIR});
    QCOMPARE(platform.Started.size(), 1);
    // The program takes place 0, as in a real argv, so the help file is at index 2.
    QList<QByteArray> arguments = {platform.Started[0].Program.toLocal8Bit()};
    for (const QString& argument : platform.Started[0].Arguments) {
      arguments.append(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    // The pointers lead into the byte arrays of `arguments`, which therefore has to outlive argv.
    // The closing null is not counted: three arguments give a count of 3 and four entries.
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    HelpViewer viewer(ViewerHelpFile(static_cast<int>(arguments.size()), argv.data()));
    const QString shown = Browser(viewer)->toPlainText();
    QVERIFY2(viewer.Loaded(), qPrintable(shown.left(200)));
    // The viewer's own error text begins with these words, so this tells the manual from a report
    // that it could not be opened.
    QVERIFY2(!shown.startsWith(QStringLiteral("The help file")), qPrintable(shown.left(200)));
    QVERIFY2(shown.contains(QStringLiteral("Prestrings")), qPrintable(shown.left(200)));
  }

  void viewerShowsThePageAndFollowsItsLinks() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.hlp"));
    // The bytes C3 A9 are "é" in UTF-8; read as Latin-1 they would show as two characters and the
    // check on the café text would fail.
    WriteFile(path,
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=utf-8\"></head><body><p><a href=\"#later\">Later</a></p>"
              "<p>Caf\xC3\xA9 au lait</p><h2><a name=\"later\">Later topic</a></h2></body></html>");
    HelpViewer viewer(path);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Sorvane Help"));
    QVERIFY(viewer.Loaded());
    QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("Caf\u00e9 au lait")));
    // The window is not shown here, so the check asks for its own focus child and not for the
    // application's focus widget.
    QCOMPARE(viewer.focusWidget(), Browser(viewer));
    QVERIFY(!Button(viewer, "BackButton")->isEnabled());

    // Resolving against the current source gives the page's address with "#later" added, the same
    // step as following the link, and so makes a history entry to go back from.
    Browser(viewer)->setSource(Browser(viewer)->source().resolved(QUrl(QStringLiteral("#later"))));
    QVERIFY(Button(viewer, "BackButton")->isEnabled());
    QTest::mouseClick(Button(viewer, "BackButton"), Qt::LeftButton);
    QVERIFY(Button(viewer, "ForwardButton")->isEnabled());
    QVERIFY(!Button(viewer, "BackButton")->isEnabled());
  }

  // Ctrl+F goes to the find box; typing finds the first place, F3 and Enter the next ones and
  // Shift+F3 the one before, round the page's end; a text that is nowhere leaves the place.
  void viewerFindsTextInThePage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.hlp"));
    // "alpha" occurs three times when case is ignored: in the first, third and fourth paragraphs.
    WriteFile(path, "<p>alpha one</p><p>beta</p><p>Alpha two</p><p>alphabet three</p>");
    HelpViewer viewer(path);
    viewer.show();
    viewer.activateWindow();
    // Keyboard focus and shortcuts need an active window, so the keys are sent only after this.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QTextBrowser* page = Browser(viewer);
    // Gives up to 12 characters from the start of the selection, cut at the line's end, which
    // tells the three places apart: "alpha one", "Alpha two" and, from "alphabet three", "alphabet
    // thr".
    const auto found = [page] {
      const QTextCursor cursor = page->textCursor();
      return page->toPlainText().mid(cursor.selectionStart(), 12).section(QLatin1Char('\n'), 0, 0);
    };
    QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
    auto* box = viewer.findChild<QLineEdit*>(QStringLiteral("FindBox"));
    QCOMPARE(QApplication::focusWidget(), box);
    // The search runs while the word grows letter by letter, and it must still stand on the first
    // place at the end, not one further on for each key.
    QTest::keyClicks(box, QStringLiteral("alpha"));
    QCOMPARE(found(), QStringLiteral("alpha one"));
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(found(), QStringLiteral("Alpha two"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(found(), QStringLiteral("alphabet thr"));
    // The third place is the last, so this step goes round to the first; Shift+F3 then goes round
    // the other way.
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(found(), QStringLiteral("alpha one"));
    QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(found(), QStringLiteral("alphabet thr"));
    // The box now holds "alphax", which is nowhere in the page.
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(found(), QStringLiteral("alphabet thr"));
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(!viewer.isVisible());
  }

  // Links keep 4.5:1 to the page under light and dark palettes, also one chosen while the page is
  // shown.
  void linksStayReadable_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("link");
    QTest::addColumn<bool>("whileShown");
    QTest::newRow("light") << QColor(Qt::white) << QColor(0, 0, 255) << false;
    // By the WCAG formula pure blue has about 8.6:1 on white but only about 1.8:1 on this grey,
    // and the middle blue of the next row about 2.6:1 on its own. The dark rows thus pass only if
    // the viewer shows another colour than the palette's link colour.
    QTest::newRow("dark grey, Qt's blue") << QColor(35, 35, 35) << QColor(0, 0, 255) << false;
    QTest::newRow("dark, a middle blue") << QColor(45, 45, 45) << QColor(27, 106, 203) << false;
    QTest::newRow("dark, chosen while shown") << QColor(45, 45, 45) << QColor(0, 0, 255) << true;
  }

  void linksStayReadable() {
    QFETCH(QColor, base);
    QFETCH(QColor, link);
    QFETCH(bool, whileShown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.hlp"));
    WriteFile(path, "<p><a href=\"#later\">Later</a></p><h2><a name=\"later\">Later</a></h2>");
    const QPalette before = QApplication::palette();
    QPalette colours = before;
    colours.setColor(QPalette::Base, base);
    colours.setColor(QPalette::Text, IsDark(base) ? Qt::white : Qt::black);
    colours.setColor(QPalette::Link, link);
    if (!whileShown) QApplication::setPalette(colours);
    HelpViewer viewer(path);
    viewer.show();
    if (whileShown) {
      QApplication::setPalette(colours);
      // Lets the events of the palette change reach the viewer before the colours are read.
      QCoreApplication::processEvents();
    }
    int links = 0;
    for (QTextBlock block = Browser(viewer)->document()->begin(); block.isValid();
         block = block.next()) {
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        // The heading carries an anchor name but no href, so it is not counted as a link.
        if (format.anchorHref().isEmpty()) continue;
        ++links;
        const QColor shown = format.foreground().color();
        QVERIFY2(ContrastRatio(shown, base) >= 4.5, qPrintable(shown.name()));
      }
    }
    QApplication::setPalette(before);
    // Exactly one link must have been measured; without this the loop would also pass on a page
    // where it found none.
    QCOMPARE(links, 1);
  }

  void viewerClosesWithEscapeOrCtrlW_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
  }

  void viewerClosesWithEscapeOrCtrlW() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // No such file is in the working directory, so the keys are tried while the viewer shows its
    // error text.
    HelpViewer viewer(QStringLiteral("Sorvane.hlp"));
    viewer.show();
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QCOMPARE(QApplication::focusWidget(), Browser(viewer));
    QTest::keyClick(Browser(viewer), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!viewer.isVisible());
  }

  void viewerReportsAHelpFileItCannotRead_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/Sorvane.hlp");
    QTest::newRow("bare name not here") << QStringLiteral("Sorvane.hlp");
    // The path exists but is a directory, so a mere test for existence would not be enough.
    QTest::newRow("a directory") << QDir::tempPath();
  }

  void viewerReportsAHelpFileItCannotRead() {
    QFETCH(QString, name);
    HelpViewer viewer(name);
    QVERIFY(!viewer.Loaded());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Sorvane Help"));
    const QString shown = Browser(viewer)->toPlainText();
    // The message quotes the name just as it was passed, so a bare name is not expanded to a full
    // path.
    QVERIFY2(shown.startsWith(QStringLiteral("The help file \"") + name +
                              QStringLiteral("\" cannot be opened.")),
             qPrintable(shown));
  }

  void shippedManualLoadsWithEveryTopic() {
    const QString path = QStringLiteral(SORVANE_DATA_DIR "/Sorvane.hlp");
    HelpViewer viewer(path);
    QVERIFY(viewer.Loaded());
    QSet<QString> names;
    QSet<QString> targets;
    CollectAnchors(*Browser(viewer)->document(), names, targets);
    for (const char* topic :
         {"contents", "window", "clipboard", "txtoptions", "prestrings", "hexcodes", "htmlmode",
          "marked", "textcommands", "files", "limit", "commandline", "batch", "charnames", "view",
          "keys", "messages", "about"}) {
      QVERIFY2(names.contains(topic), qPrintable(topic));
      QVERIFY2(targets.contains(topic), qPrintable(topic));  // listed in the contents
    }
    // The opposite check to the list above: each in-page link of the manual, listed topic or not,
    // must lead to an existing anchor.
    for (const QString& target : targets) QVERIFY2(names.contains(target), qPrintable(target));
    // Wherever the page fixes a background it fixes the text colour too, so that the text stays
    // readable when the viewer's own colours are dark.
    int fixed = 0;
    for (QTextBlock block = Browser(viewer)->document()->begin(); block.isValid();
         block = block.next()) {
      const QBrush background = FixedBackground(block);
      if (background.style() == Qt::NoBrush) continue;
      ++fixed;
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().text().trimmed().isEmpty()) continue;  // blanks show no ink
        const QBrush text = fragment.fragment().charFormat().foreground();
        // A fragment without a colour of its own would take the viewer's text colour, which may be
        // light under a dark palette and vanish on a light fixed background.
        QVERIFY2(text.style() != Qt::NoBrush, qPrintable(block.text()));
        QVERIFY2(ContrastRatio(text.color(), background.color()) >= 4.5, qPrintable(block.text()));
      }
    }
    // Keeps the loop from passing without having checked anything.
    QVERIFY(fixed > 0);
    // Decoded as UTF-8, as its meta charset says.
    QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("caf\u00e9 au lait")));
  }

 private:
  // Holds the current directory for the whole run and is deleted along with the test object.
  QTemporaryDir workDir_;
};

// Supplies a main with a QApplication, which the widgets and palettes need. The moc output is
// included after it because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(HelpTest)
#include "help_test.moc"
