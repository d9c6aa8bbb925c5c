// Start-up: the defaults, the command line (a file to load, option letters, a prestring), the
// greeting, the quiet run, and the reset that applies the command line again.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filetesting.h"
#include "fonts.h"
#include "qttext.h"
#include "window/window.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::Clipboard;
using sorvane::testing::SetClipboard;
using sorvane::testing::SetClipboardHtml;
using sorvane::testing::WindowUnderTest;

namespace {

// Runs StartWindow on a hidden window and compares what it leaves behind: messages, store values,
// menu items, labels and text boxes. Each test builds its own WindowUnderTest, puts the command
// line into platform.CommandArguments before the call, and passes a clipboard keeper that stands
// in for the background owner. Expected settings are written as differences from the defaults, so
// Settings and DefaultsWith must print the same names in the same order. Files go into one
// temporary directory that all tests share, while the clipboard is emptied before each test. The
// last two tests change the started window, trigger the reset and expect the command line to be
// applied again.
const QString Greeting = QStringLiteral(
    "Welcome to Sorvane. Your friend when working with text files, e-mail, HTML files, etc.");

// The order counts: Checked reports names in this order and the tests compare whole lists, so an
// expected list must follow it too. "/HL", for instance, is expected as the three defaults, then
// ShowTags, BrowserLayout, HTML.
const QStringList OptionItems = {
    "KeepPre",    "RemInt",  "RemAll",    "NLatCaps", "CapNLAfter",    "NoCapNL",
    "NrKeep",     "NrAfter", "NrRem",     "short",    "KeepTABs",      "ConHex",
    "WholeMails", "PdfCopy", "WrapLines", "ShowTags", "BrowserLayout", "HTML"};

// Because the result is compared as a whole list, a test that names the checked items also proves
// that the other items of OptionItems are unchecked.
QStringList Checked(WindowUnderTest& w) {
  QStringList checked;
  for (const QString& name : OptionItems) {
    if (w.Item(qPrintable(name))->isChecked()) checked.append(name);
  }
  return checked;
}

// Arguments as main gets them: bytes, here the UTF-8 of each text.
std::vector<std::string> Arguments(const QStringList& texts) {
  std::vector<std::string> arguments;
  for (const QString& text : texts) arguments.push_back(text.toStdString());
  return arguments;
}

// "FILE" in a test row stands for the file the test has written.
std::vector<std::string> WithFile(QStringList texts, const QString& path) {
  // The list is a copy, so the row's own data keeps the word "FILE". The replacement works inside
  // a longer text: "FILE  " becomes the path followed by the same two blanks.
  for (QString& text : texts) text.replace(QStringLiteral("FILE"), path);
  return Arguments(texts);
}

// The settings a row expects, as "Name=value" words; the others keep their start-up values.
QString Settings(const Store& store) {
  // The first arg call fills its nine places before the second template is appended, so the
  // numbering can start again at %1 there. A setting added here needs its twin in DefaultsWith at
  // the same position, or all the comparisons of settings fail.
  return QStringLiteral(
             "DocMode=%1 CapMode=%2 NumberMode=%3 PrestringMode=%4 "
             "ShortLineOption=%5 IndentOption=%6 HexOption=%7 ShowTagsOption=%8 "
             "BrowserLayoutOption=%9")
             .arg(QString::fromStdString(store.DocMode), QString::fromStdString(store.CapMode),
                  QString::fromStdString(store.NumberMode),
                  QString::fromStdString(store.PrestringMode),
                  QString::fromStdString(store.ShortLineOption),
                  QString::fromStdString(store.IndentOption),
                  QString::fromStdString(store.HexOption),
                  QString::fromStdString(store.ShowTagsOption),
                  QString::fromStdString(store.BrowserLayoutOption)) +
         QStringLiteral(" MailOption=%1 PdfOption=%2 WrapOption=%3 WrapWidth=%4")
             .arg(QString::fromStdString(store.MailOption), QString::fromStdString(store.PdfOption),
                  QString::fromStdString(store.WrapOption), QString::number(store.WrapWidth));
}

// Starts from the text Settings gives for an untouched store and overwrites single words of it.
// "CapMode=K ShortLineOption=S" changes those two and leaves the rest, so a row lists only what
// its command line alters. A name must be one of those below, since the code has no branch for one
// that is not found.
QString DefaultsWith(const QString& changes) {
  QString settings = QStringLiteral(
      "DocMode= CapMode=L NumberMode=L PrestringMode=L ShortLineOption= IndentOption= "
      "HexOption= ShowTagsOption= BrowserLayoutOption= MailOption= PdfOption= WrapOption= "
      "WrapWidth=72");
  // Skipping empty parts lets an empty string mean "no changes": the loop does not run and the
  // plain defaults come back.
  for (const QString& change : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString name = change.section(QLatin1Char('='), 0, 0);
    const qsizetype start = settings.indexOf(name + QLatin1Char('='));
    // A word ends at the next blank. For "DocMode=H" the old word "DocMode=" covers positions 0 to
    // 7 and the blank is at 8, so eight characters are replaced. WrapWidth comes last and has no
    // blank after it; indexOf then gives -1 and the end of the string is used.
    const qsizetype end = settings.indexOf(QLatin1Char(' '), start);
    settings.replace(start, (end < 0 ? settings.size() : end) - start, change);
  }
  return settings;
}

// Stands for the background owner of the clipboard: records what it is handed and answers
// with `Reason` ("" when it keeps the text).
struct QuietKeeper {
  // One entry for each call, in order, so an empty list means that nothing was handed over.
  QStringList Kept;
  // Read when the function is called, not when it is made. A test that wants a failure sets it
  // before StartWindow runs.
  QString Reason;
  ClipboardKeeper Function() {
    // The function holds a pointer to this keeper, not a copy, so the keeper must outlive each
    // call. A temporary QuietKeeper() lives until the end of the full expression, which covers the
    // StartWindow call it is passed to.
    return [this](const QString& text) {
      Kept.append(text);
      return Reason;
    };
  }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once for each row, with
// init before each run.
class StartupTest : public QObject {
  Q_OBJECT

  QTemporaryDir directory_;

  // Gives the full path, or an empty string if the file cannot be opened, which callers can check
  // with isEmpty. Opening for writing cuts an existing file to nothing, so several rows can reuse
  // one name. The bytes are on disk when the caller goes on, because the QFile closes as the
  // method returns.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QString path = directory_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
  }

 private slots:
  // Runs once, before any test builds a window.
  void initTestCase() { InstallFontSubstitutes(); }
  // Runs before each test and each row, so a quiet run cannot pick up text that an earlier one
  // left on the clipboard.
  void init() { QApplication::clipboard()->clear(); }

  // Fixes the starting point the other tests build on: the settings DefaultsWith gives for no
  // changes, and the three items checked by default.
  void emptyCommandLine() {
    WindowUnderTest w;
    QuietKeeper keeper;
    QVERIFY(StartWindow(*w, w.platform, keeper.Function()).ShowWindow);
    // StartWindow only tells the caller to show the window; it does not show it itself.
    QVERIFY(!w->isVisible());
    QVERIFY(w.platform.Messages.isEmpty());
    QCOMPARE(Settings(w.store), DefaultsWith(QString()));
    QCOMPARE(Checked(w), (QStringList{"RemInt", "CapNLAfter", "NrAfter"}));
    QCOMPARE(w.Item("ToDefaults")->text(), QStringLiteral("Reset to &Defaults"));
    QCOMPARE(w.Label1()->text(), Greeting);
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
    QVERIFY(!w.Item("ShowTags")->isVisible());
    QVERIFY(w.Item("MonoSpace")->isEnabled());
    QCOMPARE(w.Text1()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(ToQString(w.store.DefaultPrestring), QStringLiteral(">"));
    QVERIFY(w.store.CommandOptions.empty());
    QVERIFY(!w.store.QuietMode);
    // Outside a quiet run the keeper is passed in but not called.
    QVERIFY(keeper.Kept.isEmpty());
  }

  // A named file is taken in as it is, line breaks and all, but not shown.
  void namedFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("lines") << QByteArray("Hello\nworld\r\n") << "Hello\nworld\r\n" << QStringList();
    // The byte E9 at the end of the text is not valid UTF-8, and the expected result reads it as
    // Windows-1252, where it is U+00E9.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9") << "caf\u00E9" << QStringList();
    // The limit is inclusive: 32700 bytes load, and in the next row 32701 are refused. The refused
    // file is not cut to fit; nothing of it is loaded and the message gives its length.
    QTest::newRow("exactly the maximum")
        << QByteArray(32700, 'a') << QString(32700, QLatin1Char('a')) << QStringList();
    QTest::newRow("one byte too long")
        << QByteArray(32701, 'a') << ""
        << QStringList{"File too long: 32701characters. Max. 32700 characters."};
  }

  void namedFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, loaded);
    QFETCH(QStringList, messages);
    const QString path = WriteFile(QStringLiteral("named.txt"), bytes);
    QVERIFY(!path.isEmpty());
    WindowUnderTest w;
    w.platform.CommandArguments = Arguments({path});
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, messages);
    QCOMPARE(PlainQString(w.store.UnconvertedText), loaded);
    QCOMPARE(PlainQString(w.store.WorkText), loaded);
    // The flag follows the load, not the display: it is set once text has been taken in, although
    // the text box checked next is still empty.
    QCOMPARE(w.store.TextConverted, !loaded.isEmpty());
    QCOMPARE(w.Text1()->toPlainText(), QString());
    QCOMPARE(Settings(w.store), DefaultsWith(QString()));
    QCOMPARE(w.Item("ToDefaults")->text(), QStringLiteral("Reset to &Defaults"));
    QCOMPARE(w.Label1()->text(), Greeting);
  }

  // A name that exists is the file's name whole: its apostrophe opens no prestring, and its
  // trailing blanks stay.
  void namedFileWithAnApostropheOrBlanks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("prestring");
    QTest::newRow("apostrophe") << "Tom's mail.txt" << QStringList() << ">";
    // The file name's own apostrophe is passed over, yet a later argument in apostrophes still
    // sets the prestring, here to "|" in place of the default ">".
    QTest::newRow("apostrophe, options and prestring")
        << "Tom's mail.txt" << QStringList{"/S", "'|'"} << "|";
    // The file on disk really ends in two blanks. Compare the "FILE  " row of commandLines_data,
    // where no such file exists and the name without the blanks is the one loaded.
    QTest::newRow("trailing blanks") << "blanks.txt  " << QStringList{"/S"} << ">";
  }

  void namedFileWithAnApostropheOrBlanks() {
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    QFETCH(QString, prestring);
    const QString path = WriteFile(name, "named whole");
    QVERIFY(!path.isEmpty());
    WindowUnderTest w;
    w.platform.CommandArguments = Arguments(QStringList{path} + after);
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, QStringList());
    QCOMPARE(PlainQString(w.store.UnconvertedText), QStringLiteral("named whole"));
    QCOMPARE(w.Text2()->text(), prestring);
  }

  // A name that is not UTF-8 reaches the system as the bytes it is.
  void namedFileThatIsNoUtf8() {
    // The path is put together as bytes, because a lone E9 is not valid UTF-8 and would not
    // survive a trip through QString. For the same reason the argument below is set directly
    // instead of through Arguments.
    const QByteArray path = QFile::encodeName(directory_.path()) + "/caf\xE9.txt";
    testing::WriteNativeFile(path, "caf\xC3\xA9 au lait");
    WindowUnderTest w;
    w.platform.CommandArguments = {path.toStdString(), "/S"};
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, QStringList());
    // Name and content are independent: the name is not UTF-8, but the content is, so C3 A9 is
    // read as the single character U+00E9.
    QCOMPARE(PlainQString(w.store.UnconvertedText), QStringLiteral("caf\u00E9 au lait"));
    QCOMPARE(Settings(w.store), DefaultsWith(QStringLiteral("ShortLineOption=S")));
    testing::RemoveNative(path);
  }

  // The file is read in the mode the command line gives: a page named with "/h" in the charset
  // it declares.
  void namedPageInHtmlMode_data() {
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QString>("loaded");
    // The same two bytes, F0 D2, give Cyrillic letters when the declared koi8-r is honoured and
    // U+00F0 U+00D2 when it is not. The letter comes after the file name, so the options have to
    // be known before the file is decoded.
    QTest::newRow("HTML mode") << QStringList{"/h"} << "<meta charset=koi8-r>\u041F\u0440";
    QTest::newRow("TXT mode") << QStringList() << "<meta charset=koi8-r>\u00F0\u00D2";
  }

  void namedPageInHtmlMode() {
    QFETCH(QStringList, letters);
    QFETCH(QString, loaded);
    const QString path = WriteFile(QStringLiteral("page.htm"), "<meta charset=koi8-r>\xF0\xD2");
    WindowUnderTest w;
    std::vector<std::string> arguments{QFile::encodeName(path).toStdString()};
    for (const QString& letter : letters) arguments.push_back(letter.toStdString());
    w.platform.CommandArguments = arguments;
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, QStringList());
    QCOMPARE(PlainQString(w.store.UnconvertedText), loaded);
  }

  // Whatever keeps the file from being read, the message names it and nothing is loaded; the
  // letters a name holds ask for nothing.
  void namedFileThatCannotBeRead_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");  // "DIR" stands for the test's directory
    QTest::newRow("missing") << QByteArray("DIR/missing.txt") << "DIR/missing.txt";
    QTest::newRow("a directory") << QByteArray("DIR/folder") << "DIR/folder";
    // The last part of this path starts with "/Q", which as an option would ask for a quiet run.
    // The checks of ShowWindow and QuietMode below show that it does not.
    QTest::newRow("a mistyped absolute path")
        << QByteArray("DIR/nodir/Quarterly.txt") << "DIR/nodir/Quarterly.txt";
    // On Linux this file can be opened, but reading it from the start fails, so the row reaches
    // the failure after a successful open.
    QTest::newRow("a read error") << QByteArray("/proc/self/mem") << "/proc/self/mem";
    // The message is text, so the byte that cannot be decoded appears in it as U+FFFD.
    QTest::newRow("a name that is not UTF-8")
        << QByteArray("DIR/caf\xE9.htm") << QString::fromUtf8("DIR/caf\uFFFD.htm");
  }

  void namedFileThatCannotBeRead() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // mkpath also succeeds when the directory is already there, so it can run again for each row.
    QVERIFY(QDir(directory_.path()).mkpath(QStringLiteral("folder")));
    // The placeholder is replaced twice, as bytes in the argument and as text in the expected
    // message, since the name need not be valid UTF-8.
    name.replace("DIR", QFile::encodeName(directory_.path()));
    shown.replace(QStringLiteral("DIR"), directory_.path());
    WindowUnderTest w;
    w.platform.CommandArguments = {name.toStdString()};
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, QStringList{QStringLiteral("Can't find ") + shown +
                                              QStringLiteral(". Check file name and path.")});
    QVERIFY(w.store.UnconvertedText.empty());
    QVERIFY(!w.store.TextConverted);
    QVERIFY(!w.store.QuietMode);
    QCOMPARE(Settings(w.store), DefaultsWith(QString()));
    QCOMPARE(w.Item("ToDefaults")->text(), QStringLiteral("Reset to &Defaults"));
    QCOMPARE(w.Label1()->text(), Greeting);
  }

  // "--open FILE" opens the file as File > Open does: shown converted, in HTML mode for a
  // page's name, with Open's messages; the arguments after it are the command line.
  void openedFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("docMode");
    QTest::addColumn<QStringList>("messages");
    // Converted as plain text: the single break between "one" and "two" becomes a blank, the empty
    // line stays, and the tags are left as they are.
    QTest::newRow("text") << "mail.txt" << QStringList() << "one two\n\n<b>three</b>\n"
                          << "" << QStringList();
    // As HTML the tags go and line breaks count as blanks, so the whole page is one line. The mode
    // comes from the file's name alone, as no letter is given.
    QTest::newRow("page") << "page.htm" << QStringList() << "one two three"
                          << "H" << QStringList();
    QTest::newRow("page in capitals") << "PAGE.HTML" << QStringList() << "one two three"
                                      << "H" << QStringList();
    // With "/S" the break after the short line "one" is kept, which shows that the options are in
    // force before the opened file is converted.
    QTest::newRow("letters after the file")
        << "mail.txt" << QStringList{"/S"} << "one\ntwo\n\n<b>three</b>\n"
        << "" << QStringList();
    QTest::newRow("LF breaks, no notice")
        << "unix.txt" << QStringList() << "one two\n\n<b>three</b>\n"
        << "" << QStringList();
    // Open has its own wording for a missing file, unlike the "Can't find" message for a file
    // named without "--open".
    QTest::newRow("missing") << "missing.txt" << QStringList() << ""
                             << "" << QStringList{"Illegal file or path name!"};
  }

  void openedFile() {
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    QFETCH(QString, shown);
    QFETCH(QString, docMode);
    QFETCH(QStringList, messages);
    // These files are written for each row, whichever one it opens. "missing.txt" is never
    // written.
    for (const char* file : {"mail.txt", "page.htm", "PAGE.HTML"}) {
      QVERIFY(
          !WriteFile(QString::fromLatin1(file), "one\r\ntwo\r\n\r\n<b>three</b>\r\n").isEmpty());
    }
    QVERIFY(!WriteFile(QStringLiteral("unix.txt"), "one\ntwo\n\n<b>three</b>\n").isEmpty());
    WindowUnderTest w;
    w.platform.CommandArguments =
        Arguments(QStringList{"--open", directory_.filePath(name)} + after);
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, messages);
    QCOMPARE(w.Text1()->toPlainText(), shown);
    QCOMPARE(QString::fromStdString(w.store.DocMode), docMode);
    QCOMPARE(w.Item("HTML")->isChecked(), docMode == QStringLiteral("H"));
    // This holds for the missing file as well: the directory is remembered even when the open
    // fails.
    QCOMPARE(PlainQString(w.store.LastDirectory), directory_.path());
    // The caption depends on the arguments after the file. Opening a page switches to HTML mode,
    // but that alone does not make the defaults "Yours".
    QCOMPARE(w.Item("ToDefaults")->text(), after.isEmpty()
                                               ? QStringLiteral("Reset to &Defaults")
                                               : QStringLiteral("Reset to Your &Defaults"));
  }

  // The desktop entry's "--open %f" from the menu: "--open" alone starts the window as it is.
  void openWithoutFile() {
    WindowUnderTest w;
    w.platform.CommandArguments = {"--open"};
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QVERIFY(w.platform.Messages.isEmpty());
    // "--open" is taken off the command line and does not count as an option of the user's.
    QVERIFY(w.store.CommandOptions.empty());
    QVERIFY(!w.store.TextConverted);
    QCOMPARE(Settings(w.store), DefaultsWith(QString()));
  }

  void commandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("prestringBox");
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("fileLoaded");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    // Extra names can be appended to this list only because they come after NrAfter in
    // OptionItems. Rows where a letter replaces a default, such as C, which checks NLatCaps
    // instead of CapNLAfter, spell out the whole list.
    const QStringList defaults = {"RemInt", "CapNLAfter", "NrAfter"};
    QTest::newRow("file, blanks, C and S")
        << QStringList{"FILE  ", "/CS"} << "CapMode=K ShortLineOption=S"
        << QStringList{"RemInt", "NLatCaps", "NrAfter", "short"} << ">" << false << true << none;
    // Both cases of the letter select HTML mode; the upper-case one in the next row also sets
    // ShowTagsOption to y.
    QTest::newRow("lower-case h") << QStringList{"/h"} << "DocMode=H"
                                  << defaults + QStringList{"HTML"} << ">" << true << false << none;
    QTest::newRow("upper-case H") << QStringList{"/H"} << "DocMode=H ShowTagsOption=y"
                                  << defaults + QStringList{"ShowTags", "HTML"} << ">" << true
                                  << false << none;
    // L needs no h beside it: it turns HTML mode on by itself. ShowTagsOption stays empty, unlike
    // with "/HL".
    QTest::newRow("L, HTML mode in the browser layout")
        << QStringList{"/L"} << "DocMode=H BrowserLayoutOption=L"
        << defaults + QStringList{"BrowserLayout", "HTML"} << ">" << true << false << none;
    QTest::newRow("L with H") << QStringList{"/HL"}
                              << "DocMode=H ShowTagsOption=y BrowserLayoutOption=L"
                              << defaults + QStringList{"ShowTags", "BrowserLayout", "HTML"} << ">"
                              << true << false << none;
    QTest::newRow("H ignores c") << QStringList{"/Hc"} << "DocMode=H ShowTagsOption=y"
                                 << defaults + QStringList{"ShowTags", "HTML"} << ">" << true
                                 << false << none;
    QTest::newRow("F, PDF copies")
        << QStringList{"/F"} << "PdfOption=F" << defaults + QStringList{"PdfCopy"} << ">" << false
        << false << none;
    QTest::newRow("M, whole mails")
        << QStringList{"/M"} << "MailOption=M" << defaults + QStringList{"WholeMails"} << ">"
        << false << false << none;
    // M has no effect once HTML mode is chosen; MailOption stays empty and WholeMails unchecked. F
    // behaves the same way in the "/hF" row.
    QTest::newRow("h ignores M") << QStringList{"/hM"} << "DocMode=H"
                                 << defaults + QStringList{"HTML"} << ">" << true << false << none;
    // The digits belong to the W before them: "/W30" sets both the option and the width, which is
    // 72 otherwise.
    QTest::newRow("W30, lines wrapped at 30")
        << QStringList{"/W30"} << "WrapOption=W WrapWidth=30" << defaults + QStringList{"WrapLines"}
        << ">" << false << false << none;
    QTest::newRow("h ignores F") << QStringList{"/hF"} << "DocMode=H"
                                 << defaults + QStringList{"HTML"} << ">" << true << false << none;
    QTest::newRow("P then p") << QStringList{"/Pp"} << "PrestringMode=R"
                              << QStringList{"RemAll", "CapNLAfter", "NrAfter"} << ">" << false
                              << false << none;
    QTest::newRow("c n T X") << QStringList{"/cnTX"}
                             << "CapMode=R NumberMode=R IndentOption=I HexOption=X"
                             << QStringList{"RemInt", "NoCapNL", "NrRem", "KeepTABs", "ConHex"}
                             << ">" << false << false << none;
    // The apostrophes only mark the prestring off, so 'x' puts a bare x into the box.
    QTest::newRow("S and a prestring")
        << QStringList{"/S", "'x'"} << "ShortLineOption=S" << defaults + QStringList{"short"} << "x"
        << false << false << none;
    // An opening apostrophe with nothing after it sets an empty prestring, which is not the same
    // as giving none: that leaves ">".
    QTest::newRow("a lone apostrophe")
        << QStringList{"'"} << "" << defaults << "" << false << false << none;
    // A file that cannot be found does not stop the start: the message is given and N still takes
    // effect.
    QTest::newRow("missing file and N")
        << QStringList{"nowhere.txt", "/N"} << "NumberMode=K"
        << QStringList{"RemInt", "CapNLAfter", "NrKeep"} << ">" << false << false
        << QStringList{"Can't find nowhere.txt. Check file name and path."};
    QTest::newRow("only the first slash splits")
        << QStringList{"FILE", "/x", "/X"} << "HexOption=X" << defaults + QStringList{"ConHex"}
        << ">" << false << true << none;
  }

  void commandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);
    QFETCH(QStringList, checked);
    QFETCH(QString, prestringBox);
    QFETCH(bool, html);
    QFETCH(bool, fileLoaded);
    QFETCH(QStringList, messages);
    // Written for each row, also when the command line does not name it, so rows with fileLoaded
    // false show that nothing is read unasked.
    const QString path = WriteFile(QStringLiteral("mail.txt"), "Some mail");
    WindowUnderTest w;
    w.platform.CommandArguments = WithFile(arguments, path);
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, messages);
    QCOMPARE(Settings(w.store), DefaultsWith(settings));
    QCOMPARE(Checked(w), checked);
    QCOMPARE(w.Text2()->text(), prestringBox);
    QCOMPARE(ToQString(w.store.DefaultPrestring), prestringBox);
    QCOMPARE(ToQString(w.store.UnconvertedText),
             fileLoaded ? QStringLiteral("Some mail") : QString());
    QCOMPARE(w.Text1()->toPlainText(), QString());
    // Looks at the row's own texts, where the file is still the word "FILE". After the replacement
    // it would be an absolute path, whose leading slash would count as an option here.
    const bool withOptions = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
      return a.startsWith(QLatin1Char('/'));
    });
    QCOMPARE(w.Item("ToDefaults")->text(), withOptions ? QStringLiteral("Reset to Your &Defaults")
                                                       : QStringLiteral("Reset to &Defaults"));
    QCOMPARE(w.Label2()->text(), html ? QStringLiteral("HTML mode") : QStringLiteral("TXT mode"));
    QCOMPARE(w.Item("OpenFile")->text(),
             html ? QStringLiteral("Open .HTM file") : QStringLiteral("&Open TXT file"));
    QCOMPARE(w.Item("ShowTags")->isVisible(), html);
    QCOMPARE(w.Item("BrowserLayout")->isVisible(), html);
    // The widgets are asked with isHidden, because isVisible is false for any child of a window
    // that has not been shown. Menu items carry their own visible flag and can be asked directly.
    QCOMPARE(w.Check1()->isHidden(), html);
    QCOMPARE(w.Text2()->isHidden(), html);
    // These belong to plain text conversion and go away in HTML mode; KeepTABs, checked below,
    // stays in both modes.
    for (const char* name : {"PreHead", "CapHead", "NrStart", "short"}) {
      QCOMPARE(w.Item(name)->isVisible(), !html);
    }
    QVERIFY(w.Item("KeepTABs")->isVisible());
    QVERIFY(!w->isVisible());
  }

  void quietRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("kept");    // empty: nothing handed over
    QTest::addColumn<QString>("reason");  // why the keeper could not keep it
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("answers");  // false: the program that holds the clipboard is silent
    const QString lost =
        QStringLiteral("Sorvane: cannot keep the converted text on the clipboard: ");
    QTest::newRow("defaults") << QStringList{"/Q"} << "one\ntwo"
                              << "one two"
                              << "" << QStringList() << 0 << true;
    // X turns the code "=E9" into the character it stands for before the result is handed over.
    QTest::newRow("hex codes") << QStringList{"/QX"} << "caf=E9"
                               << "caf\u00E9"
                               << "" << QStringList() << 0 << true;
    // "one two three four" has 18 characters; " five" would make 23, over the width of 20, so the
    // line breaks there. The old break before "six" is dissolved and the word joins the second
    // line.
    QTest::newRow("wrapped lines") << QStringList{"/QW20"} << "one two three four five\nsix"
                                   << "one two three four\nfive six"
                                   << "" << QStringList() << 0 << true;
    QTest::newRow("always plain text") << QStringList{"/Qh"} << "<b>bold</b>"
                                       << "<b>bold</b>"
                                       << "" << QStringList() << 0 << true;
    // One character over the limit: nothing is converted or handed over, and the exit status is 1.
    QTest::newRow("refused")
        << QStringList{"/Q"} << QString(32701, QLatin1Char('a')) << ""
        << "" << QStringList{"Text too long: 32701 char.\nMax. text length: 32700 char."} << 1
        << true;
    QTest::newRow("empty clipboard") << QStringList{"/Q"} << ""
                                     << ""
                                     << "" << QStringList{"No text to convert!"} << 1 << true;
    // The clipboard does hold text here, but the owner's silence is reported as such and not as an
    // empty clipboard.
    QTest::newRow("silent owner")
        << QStringList{"/Q"} << "one\ntwo"
        << ""
        << "" << QStringList{"The program that holds the clipboard does not answer."} << 1 << false;
    QTest::newRow("silent owner in HTML mode")
        << QStringList{"/Qh"} << "one\ntwo"
        << ""
        << "" << QStringList{"The program that holds the clipboard does not answer."} << 1 << false;
    // The conversion succeeds and the text reaches the keeper, so kept is filled although the run
    // fails. The keeper's reason ends the message and the status becomes 1.
    QTest::newRow("not kept") << QStringList{"/Q"} << "one\ntwo"
                              << "one two"
                              << "no writable temporary directory (/ro)"
                              << QStringList{lost + "no writable temporary directory (/ro)"} << 1
                              << true;
  }

  // Nothing in the quiet run's own process sets the clipboard: the keeper gets the result, and
  // whatever happens the clipboard holds the other program's text until the keeper takes it.
  void quietRun() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, clipboard);
    QFETCH(QString, kept);
    QFETCH(QString, reason);
    QFETCH(QStringList, messages);
    QFETCH(int, status);
    QFETCH(bool, answers);
    WindowUnderTest w;
    w.platform.CommandArguments = Arguments(arguments);
    // Must be set before StartWindow, because the quiet run reads the clipboard during that call.
    w.platform.ClipboardAnswers = answers;
    SetClipboard(clipboard);
    QuietKeeper keeper;
    keeper.Reason = reason;
    const StartOutcome start = StartWindow(*w, w.platform, keeper.Function());
    QVERIFY(!start.ShowWindow);
    QCOMPARE(start.ExitStatus, status);
    QCOMPARE(w.platform.Messages, messages);
    // Only a keeper's failure also goes to the error lines; a refusal such as text that is too
    // long appears in Messages alone.
    QCOMPARE(w.platform.ErrorLines, reason.isEmpty() ? QStringList() : messages);
    QCOMPARE(keeper.Kept, kept.isEmpty() ? QStringList() : QStringList{kept});
    // Compared with the original text on success too, since putting the result on the clipboard is
    // the keeper's job, and this keeper only records it.
    QCOMPARE(Clipboard(), clipboard);
    // Goes through all top-level windows of the application, so a message box left open would fail
    // the test as well as the main window.
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!window->isVisible());
  }

  // In HTML mode a page the clipboard offers is converted as HTML; otherwise its text as plain
  // text, as always.
  void quietRunWithHtmlOnTheClipboard_data() {
    QTest::addColumn<QStringList>("arguments");
    // A null text differs from an empty one here: it makes the "HTML alone" row, where the page is
    // the only thing on offer.
    QTest::addColumn<QString>("text");  // null: the clipboard offers no text
    QTest::addColumn<QString>("kept");
    const QString text = QStringLiteral("bold\nwords");
    QTest::newRow("HTML alone") << QStringList{"/Qh"} << QString() << "bold words";
    QTest::newRow("HTML beside text") << QStringList{"/Qh"} << text << "bold words";
    // The markers can only come from the HTML, as the text beside it has no trace of bold. This
    // shows that the page is preferred when both are offered.
    QTest::newRow("format markers") << QStringList{"/QH"} << text << "{BOLD}bold{END BOLD} words";
    QTest::newRow("TXT mode") << QStringList{"/Q"} << text << "bold words";
  }

  void quietRunWithHtmlOnTheClipboard() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    WindowUnderTest w;
    w.platform.CommandArguments = Arguments(arguments);
    SetClipboardHtml("<b>bold</b>\nwords", text);
    QuietKeeper keeper;
    QVERIFY(!StartWindow(*w, w.platform, keeper.Function()).ShowWindow);
    QCOMPARE(w.platform.Messages, QStringList());
    QCOMPARE(keeper.Kept, QStringList{kept});
    // The background owner takes the clipboard; until then it holds what the other program put
    // there.
    QCOMPARE(Clipboard(), text);
  }

  // The reset puts the start-up command line back: options, prestring and file.
  void resetAfterAStartWithOptions() {
    const QString path = WriteFile(QStringLiteral("mail.txt"), "Some mail");
    WindowUnderTest w;
    w.platform.CommandArguments = Arguments({path, "/C", "'|'"});
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    // The next four steps move away from what the command line set, namely the loaded text, the C
    // option, plain text mode and the prestring "|", so the reset has something to restore for
    // each.
    w.Item("new")->trigger();
    w.Item("NoCapNL")->trigger();
    w.Item("HTML")->trigger();
    w.Text2()->setText(QStringLiteral("#"));
    w.Item("ToDefaults")->trigger();
    // The settings match the start except for ShowTagsOption, which is n after the trip through
    // HTML mode and the reset, not empty as in a fresh window.
    QCOMPARE(Settings(w.store), DefaultsWith(QStringLiteral("CapMode=K ShowTagsOption=n")));
    QCOMPARE(Checked(w), (QStringList{"RemInt", "NLatCaps", "NrAfter"}));
    QCOMPARE(w.Menu("CapHead")->title(), QStringLiteral("&CAP at line start: Keep NL before"));
    QCOMPARE(w.Menu("PreHead")->title(), QStringLiteral("&Prestrings:          Keep first"));
    QCOMPARE(w.Text2()->text(), QStringLiteral("|"));
    // The named file is loaded again and, as at start-up, kept out of the text box.
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("Some mail"));
    QVERIFY(w.store.TextConverted);
    QCOMPARE(w.Text1()->toPlainText(), QString());
    QCOMPARE(w.Item("ToDefaults")->text(), QStringLiteral("Reset to Your &Defaults"));
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
  }

  void resetAfterAStartInHtmlMode() {
    WindowUnderTest w;
    w.platform.CommandArguments = {"nowhere.txt", "/HL"};
    QVERIFY(StartWindow(*w, w.platform, QuietKeeper().Function()).ShowWindow);
    // The item was checked by L, so triggering it switches the option off. The next line makes
    // sure of that before the reset has to bring it back.
    w.Item("BrowserLayout")->trigger();
    QCOMPARE(w.store.BrowserLayoutOption, std::string());
    w.Item("ToDefaults")->trigger();
    QCOMPARE(Settings(w.store),
             DefaultsWith(QStringLiteral("DocMode=H ShowTagsOption=y BrowserLayoutOption=L")));
    QVERIFY(w.Item("BrowserLayout")->isVisible() && w.Item("BrowserLayout")->isChecked());
    QCOMPARE(w.Label2()->text(), QStringLiteral("HTML mode"));
    QVERIFY(w.Item("ShowTags")->isVisible() && w.Item("ShowTags")->isChecked());
    const QString missing = QStringLiteral("Can't find nowhere.txt. Check file name and path.");
    // Two equal messages, one from the start and one from the reset: the reset looks for the file
    // again and reports again that it is missing.
    QCOMPARE(w.platform.Messages, (QStringList{missing, missing}));
  }
};

// Supplies main, which creates the application object and runs the slots. The generated moc source
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
