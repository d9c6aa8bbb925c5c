// The option commands: each sets its setting, check marks and head caption and converts the
// unconverted text again in its own way; the mode switch; the reset; the prestring rule.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <map>

#include "fonts.h"
#include "qttext.h"
#include "window/window.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::EditingHint;
using sorvane::testing::PressKey;
using sorvane::testing::WindowUnderTest;

namespace {

// This string differs from every text the two conversions leave in the labels, so a label that
// still holds it shows that nothing wrote there.
const QString Marker = QStringLiteral("marker");

// Lets a data row name a setting as plain text. The map is built anew on each call and its lambdas
// hold a reference to the store, so the value is read at the time of the call. A name that is not
// in the map makes at() throw std::out_of_range, so a new option needs an entry here before a row
// can use it.
std::string Setting(const Store& store, const QString& name) {
  const std::map<QString, std::function<std::string()>> settings = {
      {"PrestringMode", [&] { return store.PrestringMode; }},
      {"CapMode", [&] { return store.CapMode; }},
      {"NumberMode", [&] { return store.NumberMode; }},
      {"ShortLineOption", [&] { return store.ShortLineOption; }},
      {"IndentOption", [&] { return store.IndentOption; }},
      {"HexOption", [&] { return store.HexOption; }},
      {"ShowTagsOption", [&] { return store.ShowTagsOption; }},
      {"BrowserLayoutOption", [&] { return store.BrowserLayoutOption; }},
      {"MailOption", [&] { return store.MailOption; }},
      {"PdfOption", [&] { return store.PdfOption; }},
      {"WrapOption", [&] { return store.WrapOption; }},
      {"DocMode", [&] { return store.DocMode; }}};
  return settings.at(name)();
}

// Which conversion ran, seen by its traces: the plain one writes the editing hint, the HTML
// one only the status label.
QString ConversionThatRan(WindowUnderTest& w) {
  // The order of the two questions matters. A plain conversion also leaves "Converted:" in the
  // status label, so asking for that label first would report a plain conversion as "html".
  if (w.Label1()->text() == EditingHint) return QStringLiteral("plain");
  if (w.Label2()->text() == QStringLiteral("Converted:")) return QStringLiteral("html");
  // Reached when neither trace is there, for instance while both labels still hold the marker from
  // PrepareTexts.
  return QStringLiteral("none");
}

// Puts the window in the state after a conversion, with an unconverted text that differs from the
// converted one. The result of a later command then tells which of the two it started from. The
// labels are set last, so anything the earlier steps wrote into them is gone.
void PrepareTexts(WindowUnderTest& w, const Text& unconverted) {
  w.store.UnconvertedText = unconverted;
  // The store and the text area must agree here, because the tests look at both to see whether a
  // command left the converted text alone.
  w.store.WorkText = U"the converted text";
  w.Text1()->setPlainText(QStringLiteral("the converted text"));
  w.Label1()->setText(Marker);
  w.Label2()->setText(Marker);
}

// Collects the names in the order of the list passed in, not in the order in which items were
// checked. An expected list must therefore follow that same order.
QStringList Checked(WindowUnderTest& w, const QStringList& names) {
  QStringList checked;
  for (const QString& name : names) {
    // The pointer from qPrintable belongs to a temporary and is valid only within this expression,
    // so it must not be kept in a variable.
    if (w.Item(qPrintable(name))->isChecked()) checked.append(name);
  }
  return checked;
}

// The order of these names fixes the order of the expected lists in the data rows. "HTML" stands
// last, so a row for HTML mode can append it after the other names.
const QStringList OptionItems = {"KeepPre",  "RemInt",        "RemAll",  "NLatCaps",   "CapNLAfter",
                                 "NoCapNL",  "NrKeep",        "NrAfter", "NrRem",      "short",
                                 "KeepTABs", "WrapLines",     "ConHex",  "WholeMails", "PdfCopy",
                                 "ShowTags", "BrowserLayout", "HTML"};

// The items shown in TXT mode and hidden in HTML mode. "WrapLines" is left out on purpose, since
// it stays visible in both.
const QStringList TxtModeItems = {"PreHead",  "CapHead",    "NrStart", "short",
                                  "KeepTABs", "WholeMails", "PdfCopy"};

}  // namespace

// Each test builds its own WindowUnderTest, so settings and check marks start from the defaults
// every time. A slot whose name ends in _data fills the table for the slot without that ending,
// and Qt Test then runs that slot once per row. The tests drive the window through its menu
// actions and compare the store, the check marks and the labels afterwards.
class OptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so it is done before any window here is built.
  void initTestCase() { InstallFontSubstitutes(); }
  // Runs before each test and each data row. The clipboard belongs to the whole application, so
  // without this a text left by one row could reach the next.
  void init() { QApplication::clipboard()->clear(); }

  // Each row names one command, the setting it changes and all option items that must be checked
  // afterwards. An empty head means that no menu caption is compared.
  void optionCommands_data() {
    QTest::addColumn<bool>("htmlMode");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("checked");  // of every option item
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("conversion");
    // The items checked in a new window, one for each of the three groups. Appending a name to
    // this list gives the right order only for items that come after "NrAfter" in OptionItems.
    const QStringList defaults = {"RemInt", "CapNLAfter", "NrAfter"};
    // The three items of a group exclude each other: "KeepPre" takes the place of "RemInt" in the
    // checked list, while the marks of the other two groups stay.
    QTest::newRow("keep all prestrings")
        << false << "KeepPre"
        << "PrestringMode"
        << "K" << QStringList{"KeepPre", "CapNLAfter", "NrAfter"} << "PreHead"
        << "&Prestrings:            Keep all"
        << "plain";
    // This item is checked from the start. Choosing it again must not clear its mark, and it still
    // starts a conversion.
    QTest::newRow("leave the first prestring while checked") << false << "RemInt"
                                                             << "PrestringMode"
                                                             << "L" << defaults << "PreHead"
                                                             << "&Prestrings:            Leave 1st"
                                                             << "plain";
    QTest::newRow("remove all prestrings")
        << false << "RemAll"
        << "PrestringMode"
        << "R" << QStringList{"RemAll", "CapNLAfter", "NrAfter"} << "PreHead"
        << "&Prestrings:            Remove all"
        << "plain";
    QTest::newRow("keep the break before capitals")
        << false << "NLatCaps"
        << "CapMode"
        << "K" << QStringList{"RemInt", "NLatCaps", "NrAfter"} << "CapHead"
        << "&CAP at line start: Keep NL before"
        << "plain";
    QTest::newRow("leave the break before capitals") << false << "CapNLAfter"
                                                     << "CapMode"
                                                     << "L" << defaults << "CapHead"
                                                     << "&CAP at line start: Leave NL after .:?!"
                                                     << "plain";
    QTest::newRow("remove the break before capitals")
        << false << "NoCapNL"
        << "CapMode"
        << "R" << QStringList{"RemInt", "NoCapNL", "NrAfter"} << "CapHead"
        << "&CAP at line start: Remove NL before"
        << "plain";
    QTest::newRow("keep the break before numbers")
        << false << "NrKeep"
        << "NumberMode"
        << "K" << QStringList{"RemInt", "CapNLAfter", "NrKeep"} << "NrStart"
        << "&No.   at line start: Keep NL before"
        << "plain";
    // Captions are compared character by character, and the number of spaces after "No." differs
    // between them: one here, three in the rows for keeping and removing the break.
    QTest::newRow("leave the break before numbers") << false << "NrAfter"
                                                    << "NumberMode"
                                                    << "L" << defaults << "NrStart"
                                                    << "&No. at line start: Leave NL after .:?!"
                                                    << "plain";
    QTest::newRow("remove the break before numbers")
        << false << "NrRem"
        << "NumberMode"
        << "R" << QStringList{"RemInt", "CapNLAfter", "NrRem"} << "NrStart"
        << "&No.   at line start: Remove NL before"
        << "plain";
    // From here on the items are toggles. They add their own mark to the defaults and have no head
    // caption, hence the two empty columns.
    QTest::newRow("short lines") << false << "short"
                                 << "ShortLineOption"
                                 << "S" << defaults + QStringList{"short"} << ""
                                 << ""
                                 << "plain";
    QTest::newRow("indented lines") << false << "KeepTABs"
                                    << "IndentOption"
                                    << "I" << defaults + QStringList{"KeepTABs"} << ""
                                    << ""
                                    << "plain";
    QTest::newRow("wrapped lines in TXT mode") << false << "WrapLines"
                                               << "WrapOption"
                                               << "W" << defaults + QStringList{"WrapLines"} << ""
                                               << ""
                                               << "plain";
    // The same item converts as HTML here, because the mode decides which conversion runs. "HTML"
    // joins the expected marks since the mode item is itself among the option items.
    QTest::newRow("wrapped lines in HTML mode")
        << true << "WrapLines"
        << "WrapOption"
        << "W" << defaults + QStringList{"WrapLines", "HTML"} << ""
        << ""
        << "html";
    QTest::newRow("hex codes in TXT mode") << false << "ConHex"
                                           << "HexOption"
                                           << "X" << defaults + QStringList{"ConHex"} << ""
                                           << ""
                                           << "plain";
    QTest::newRow("hex codes in HTML mode") << true << "ConHex"
                                            << "HexOption"
                                            << "X" << defaults + QStringList{"ConHex", "HTML"} << ""
                                            << ""
                                            << "html";
    QTest::newRow("whole mails") << false << "WholeMails"
                                 << "MailOption"
                                 << "M" << defaults + QStringList{"WholeMails"} << ""
                                 << ""
                                 << "plain";
    QTest::newRow("PDF copies") << false << "PdfCopy"
                                << "PdfOption"
                                << "F" << defaults + QStringList{"PdfCopy"} << ""
                                << ""
                                << "plain";
    // A start with "/H" leaves this item shown in HTML mode.
    QTest::newRow("indented lines in HTML mode convert as plain text")
        << true << "KeepTABs"
        << "IndentOption"
        << "I" << defaults + QStringList{"KeepTABs", "HTML"} << ""
        << ""
        << "plain";
    // This setting holds "y" when on and "n" when off, unlike the other toggles, which are empty
    // when off.
    QTest::newRow("format tags") << true << "ShowTags"
                                 << "ShowTagsOption"
                                 << "y" << defaults + QStringList{"ShowTags", "HTML"} << ""
                                 << ""
                                 << "html";
    QTest::newRow("browser layout") << true << "BrowserLayout"
                                    << "BrowserLayoutOption"
                                    << "L" << defaults + QStringList{"BrowserLayout", "HTML"} << ""
                                    << ""
                                    << "html";
  }

  // Each converts the unconverted text again, not the converted one.
  void optionCommands() {
    QFETCH(bool, htmlMode);
    QFETCH(QString, command);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QStringList, checked);
    QFETCH(QString, head);
    QFETCH(QString, caption);
    QFETCH(QString, conversion);
    WindowUnderTest w;
    // The switch writes "HTML mode" into the status label, so it has to come before PrepareTexts
    // sets the marker there.
    if (htmlMode) w.Item("HTML")->trigger();
    // The sentence has no line breaks, prestrings, hex codes or tags, so it comes out of either
    // conversion unchanged under every option. One expected text therefore serves all rows.
    PrepareTexts(w, U"The unconverted text");
    w.Item(qPrintable(command))->trigger();
    QCOMPARE(QString::fromStdString(Setting(w.store, setting)), value);
    QCOMPARE(Checked(w, OptionItems), checked);
    // The head is looked up by its object name, such as "PreHead"; the caption is what the command
    // rewrites.
    if (!head.isEmpty()) QCOMPARE(w->findChild<QMenu*>(head)->title(), caption);
    QCOMPARE(ConversionThatRan(w), conversion);
    // Before the command both places held "the converted text". Finding the unconverted sentence
    // in them proves that the conversion took its input from UnconvertedText and stored its result
    // in the text area and in WorkText.
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("The unconverted text"));
    QCOMPARE(ToQString(w.store.WorkText), QStringLiteral("The unconverted text"));
  }

  // A toggle decides by its check mark.
  void togglesSwitchBack_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setting");
    // The value of the setting once the item is off, which is an empty string for all rows but the
    // format tags.
    QTest::addColumn<QString>("off");
    QTest::newRow("short lines") << "short"
                                 << "ShortLineOption"
                                 << "";
    QTest::newRow("indented lines") << "KeepTABs"
                                    << "IndentOption"
                                    << "";
    QTest::newRow("hex codes") << "ConHex"
                               << "HexOption"
                               << "";
    QTest::newRow("wrapped lines") << "WrapLines"
                                   << "WrapOption"
                                   << "";
    QTest::newRow("whole mails") << "WholeMails"
                                 << "MailOption"
                                 << "";
    QTest::newRow("PDF copies") << "PdfCopy"
                                << "PdfOption"
                                << "";
    // Off is written as "n" here. In a new window the setting is still empty, so "n" also shows
    // that the command ran.
    QTest::newRow("format tags") << "ShowTags"
                                 << "ShowTagsOption"
                                 << "n";
    QTest::newRow("browser layout") << "BrowserLayout"
                                    << "BrowserLayoutOption"
                                    << "";
  }

  void togglesSwitchBack() {
    QFETCH(QString, command);
    QFETCH(QString, setting);
    QFETCH(QString, off);
    WindowUnderTest w;
    // HTML mode suits every row: "ShowTags" and "BrowserLayout" are shown only there, and the
    // items hidden in this mode can still be triggered through their actions.
    w.Item("HTML")->trigger();
    QAction* item = w.Item(qPrintable(command));
    // The first trigger switches the option on and the second switches it off again.
    item->trigger();
    item->trigger();
    QVERIFY(!item->isChecked());
    QCOMPARE(QString::fromStdString(Setting(w.store, setting)), off);
    // The setting alone does not steer the toggle: a checked item switches off.
    item->setChecked(true);
    // Here the mark is on while the setting is off. A checkable QAction flips its mark before it
    // emits triggered, so the command finds the mark cleared and must leave the setting off; going
    // by the setting it would switch on.
    item->trigger();
    QVERIFY(!item->isChecked());
    QCOMPARE(QString::fromStdString(Setting(w.store, setting)), off);
  }

  void withNoTextLoadedOnlyTheSettingChanges() {
    WindowUnderTest w;
    // The unconverted text is empty while the text area is not, so a conversion that ran by
    // mistake would show by emptying the area.
    PrepareTexts(w, U"");
    // One command from a group and one toggle, since both kinds have to hold back the conversion.
    w.Item("RemAll")->trigger();
    w.Item("ConHex")->trigger();
    QCOMPARE(w.store.PrestringMode, std::string("R"));
    QCOMPARE(w.Menu("PreHead")->title(), QStringLiteral("&Prestrings:            Remove all"));
    QCOMPARE(ConversionThatRan(w), QStringLiteral("none"));
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("the converted text"));
  }

  // The exception to the preceding test: this command runs the HTML conversion even with nothing
  // loaded, so the text area becomes empty instead of keeping the converted text.
  void formatTagsConvertAnEmptyTextToo() {
    WindowUnderTest w;
    w.Item("HTML")->trigger();
    PrepareTexts(w, U"");
    w.Item("ShowTags")->trigger();
    QCOMPARE(ConversionThatRan(w), QStringLiteral("html"));
    // A null QString compares equal to an empty one, so this holds for either.
    QCOMPARE(w.Text1()->toPlainText(), QString());
  }

  void modeSwitchBothWays() {
    WindowUnderTest w;
    // The window has to be shown because the second half of the test works through keyboard
    // shortcuts.
    QVERIFY(w.Show());
    w.Text1()->setPlainText(QStringLiteral("stays"));
    // Ticked before the switch, so that the end of the test can tell whether hiding and showing
    // the box changed its state.
    w.Check1()->setChecked(true);
    w.Item("HTML")->trigger();
    QCOMPARE(w.store.DocMode, std::string("H"));
    QVERIFY(w.Item("HTML")->isChecked());
    QCOMPARE(w.Item("OpenFile")->text(), QStringLiteral("&Open .HTM file"));
    for (const QString& name : TxtModeItems)
      QVERIFY2(!w.Item(qPrintable(name))->isVisible(), qPrintable(name));
    QVERIFY(w.Item("ShowTags")->isVisible());
    // isHidden tells whether the control itself was hidden, whereas isVisible would also be false
    // when merely a parent is not on the screen.
    QVERIFY(w.Check1()->isHidden() && w.Label5()->isHidden() && w.Text2()->isHidden());
    QCOMPARE(w.Label2()->text(), QStringLiteral("HTML mode"));
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("stays"));

    // Ctrl+T reaches "Show format tags" once it is shown, and its mark survives the switch.
    w.Text1()->setFocus();
    // Without a second argument PressKey holds Ctrl; a plain key has to be asked for with
    // Qt::NoModifier.
    PressKey(Qt::Key_T);
    QVERIFY(w.Item("ShowTags")->isChecked());
    // and Ctrl+L "Browser layout", shown in HTML mode only
    QVERIFY(w.Item("BrowserLayout")->isVisible());
    PressKey(Qt::Key_L);
    QVERIFY(w.Item("BrowserLayout")->isChecked());
    QCOMPARE(w.store.BrowserLayoutOption, std::string("L"));
    // Ctrl+H is a toggle, so the same key that enters HTML mode leaves it.
    PressKey(Qt::Key_H);
    QCOMPARE(w.store.DocMode, std::string());
    QVERIFY(!w.Item("HTML")->isChecked());
    QCOMPARE(w.Item("OpenFile")->text(), QStringLiteral("&Open .TXT file"));
    for (const QString& name : TxtModeItems)
      QVERIFY2(w.Item(qPrintable(name))->isVisible(), qPrintable(name));
    QVERIFY(!w.Item("ShowTags")->isVisible());
    QVERIFY(!w.Item("BrowserLayout")->isVisible());
    // The item is hidden now and its shortcut must do nothing. Had it fired, the toggle would have
    // turned the setting from "L" into an empty string.
    PressKey(Qt::Key_L);
    QCOMPARE(w.store.BrowserLayoutOption, std::string("L"));
    QVERIFY(!w.Check1()->isHidden() && !w.Label5()->isHidden() && !w.Text2()->isHidden());
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
    QVERIFY(w.Check1()->isChecked());
    // Leaving HTML mode hides the item but keeps the setting, so the choice is back when the mode
    // returns.
    QCOMPARE(w.store.ShowTagsOption, std::string("y"));
    w.Item("HTML")->trigger();
    QVERIFY(w.Item("ShowTags")->isChecked());
  }

  // Moves every option away from its default before the reset, so that a setting the reset forgets
  // shows up in one of the checks that follow.
  void resetInHtmlMode() {
    WindowUnderTest w;
    w.Item("HTML")->trigger();
    w.Item("ShowTags")->trigger();
    w.Item("BrowserLayout")->trigger();
    w.Item("ConHex")->trigger();
    w.Item("WrapLines")->trigger();
    w.Item("WholeMails")->trigger();
    w.Item("PdfCopy")->trigger();
    w.Item("KeepTABs")->trigger();
    w.Item("short")->trigger();
    w.Item("NoCapNL")->trigger();
    w.Item("NrKeep")->trigger();
    w.Item("KeepPre")->trigger();
    w.Check1()->setChecked(true);
    // The box must differ from ">" beforehand, or the check that the reset refills it would prove
    // nothing. No text is loaded yet, so this change starts no conversion.
    w.Text2()->setText(QStringLiteral("|"));
    w.Text1()->setPlainText(QStringLiteral("stays"));
    PrepareTexts(w, U"Unconverted");
    w.Label2()->setText(Marker);
    w.Item("ToDefaults")->trigger();
    // "HTML" is missing from the list, which means the reset leaves HTML mode as well as clearing
    // the options.
    QCOMPARE(Checked(w, OptionItems), (QStringList{"RemInt", "CapNLAfter", "NrAfter"}));
    // The reset writes its own captions. A new window shows "Leave 1st" for this same setting "L",
    // with different spacing, so the two texts cannot be swapped in the tests.
    QCOMPARE(w.Menu("PreHead")->title(), QStringLiteral("&Prestrings:          Keep first"));
    QCOMPARE(w.Menu("CapHead")->title(), QStringLiteral("&CAP at line start: Leave NL after .:?!"));
    QCOMPARE(w.Menu("NrStart")->title(),
             QStringLiteral("&No.   at line start: Keep NL after .:?!"));
    // This caption has no "&" and so no access key, unlike the one the mode switch writes on its
    // way back to TXT mode.
    QCOMPARE(w.Item("OpenFile")->text(), QStringLiteral("Open .TXT file"));
    QCOMPARE(w.Item("ToDefaults")->text(), QStringLiteral("Reset to &Defaults"));
    for (const QString& name : TxtModeItems)
      QVERIFY2(w.Item(qPrintable(name))->isVisible(), qPrintable(name));
    QVERIFY(!w.Item("ShowTags")->isVisible());
    QVERIFY(!w.Check1()->isHidden() && !w.Label5()->isHidden() && !w.Text2()->isHidden());
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
    QCOMPARE(w.store.DocMode, std::string());
    QCOMPARE(w.store.PrestringMode, std::string("L"));
    QCOMPARE(w.store.CapMode, std::string("L"));
    QCOMPARE(w.store.NumberMode, std::string("L"));
    QVERIFY(w.store.ShortLineOption.empty() && w.store.IndentOption.empty());
    QVERIFY(w.store.HexOption.empty() && w.store.PdfOption.empty() && w.store.WrapOption.empty());
    // The reset stores "n" here, not an empty string as for the other toggles.
    QCOMPARE(w.store.ShowTagsOption, std::string("n"));
    QVERIFY(w.store.BrowserLayoutOption.empty());
    QVERIFY(!w.Item("BrowserLayout")->isVisible());
    QCOMPARE(w.Text2()->text(), QStringLiteral(">"));
    QCOMPARE(ToQString(w.store.Prestring), QStringLiteral(">"));
    // The tick on "Marked text only" is not an option of the reset and stays as it was.
    QVERIFY(w.Check1()->isChecked());
    // Putting ">" back into the box starts no conversion, because ">" does not occur in the
    // converted text. So the text stays, although an unconverted one is loaded.
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("the converted text"));
    QCOMPARE(ToQString(w.store.WorkText), QStringLiteral("the converted text"));
  }

  // The item stands after "Keep NL at indented line start" in both modes and names the width;
  // checked, a conversion wraps at it.
  void wrapLinesItem() {
    WindowUnderTest w;
    const QList<QAction*> items = w.Menu("Options")->actions();
    // indexOf gives -1 for a missing item. The next comparison would then look at the first entry
    // of the menu, which is another item, and fail.
    const qsizetype at = items.indexOf(w.Item("KeepTABs"));
    // value() returns null past the end of the list, so the comparison fails cleanly if "KeepTABs"
    // were the last item.
    QCOMPARE(items.value(at + 1), w.Item("WrapLines"));
    QCOMPARE(w.Item("WrapLines")->text(), QStringLiteral("&Wrap lines at 72"));
    QVERIFY(w.Item("WrapLines")->isCheckable() && !w.Item("WrapLines")->isChecked());
    w.Item("HTML")->trigger();
    QVERIFY(w.Item("WrapLines")->isVisible());
    w.Item("HTML")->trigger();
    QVERIFY(w.Item("WrapLines")->isVisible());
    // The expected result has its one break where the space before "end" was: the wrap replaces
    // that space and adds nothing else.
    const Text line = U"word word word word word word word word word word word word word word";
    PrepareTexts(w, line + U" end");
    w.Item("WrapLines")->trigger();
    QCOMPARE(w.Text1()->toPlainText(), ToQString(line + U"\nend"));
  }

  // The command line's width names the item, and a reset goes back to its choice.
  void wrapWidthFromTheCommandLine_data() {
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::newRow("a width") << "/W66"
                             << "&Wrap lines at 66" << true;
    // Wrapping is switched on even without a number, and the width falls back to 72.
    QTest::newRow("no width") << "/W"
                              << "&Wrap lines at 72" << true;
    // A number out of range does not cancel the option: the item is checked and only the width
    // falls back to 72.
    QTest::newRow("a width out of range") << "/W1000"
                                          << "&Wrap lines at 72" << true;
    QTest::newRow("other letters") << "/X"
                                   << "&Wrap lines at 72" << false;
    // Several letters may share one slash, and the digits after "W" are still read as its width.
    QTest::newRow("in HTML mode") << "/hW40"
                                  << "&Wrap lines at 40" << true;
  }

  void wrapWidthFromTheCommandLine() {
    QFETCH(QString, letters);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    WindowUnderTest w;
    // StartWindow gets this platform and works from its arguments, so they must be set before the
    // call.
    w.platform.CommandArguments = {letters.toStdString()};
    QVERIFY(StartWindow(*w, w.platform, [](const QString&) { return QString(); }).ShowWindow);
    QCOMPARE(w.Item("WrapLines")->text(), caption);
    QCOMPARE(w.Item("WrapLines")->isChecked(), checked);
    QCOMPARE(w.store.WrapsLines(), checked);
    // Moves the option away from what the command line chose, so that the reset has something to
    // undo. With "/W66" the mark goes on, off and on again; with "/X" it goes off, on and off
    // again.
    w.Item("WrapLines")->trigger();
    QCOMPARE(w.store.WrapsLines(), !checked);
    w.Item("ToDefaults")->trigger();
    QCOMPARE(w.Item("WrapLines")->isChecked(), checked);
    QCOMPARE(w.store.WrapsLines(), checked);
    // The width in the caption outlives both the toggle and the reset.
    QCOMPARE(w.Item("WrapLines")->text(), caption);
  }

  // A reset that puts ">" back into the box converts again only where ">" occurs.
  void resetWithoutCommandLine_data() {
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prestring absent") << "plain words"
                                      << "plain words";
    // The converted text contains ">", so the refilled box starts a conversion, and the area then
    // shows the unconverted text.
    QTest::newRow("prestring present") << "> quoted"
                                       << "Unconverted";
  }

  void resetWithoutCommandLine() {
    QFETCH(QString, converted);
    QFETCH(QString, shown);
    WindowUnderTest w;
    // With ">" already in the box the reset would change nothing there. Nothing is loaded yet, so
    // this edit converts nothing.
    w.Text2()->setText(QStringLiteral("|"));
    w.store.UnconvertedText = U"Unconverted";
    w.store.WorkText = ToText(converted);
    w.Text1()->setPlainText(converted);
    w.Item("ToDefaults")->trigger();
    QCOMPARE(w.Text1()->toPlainText(), shown);
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("Unconverted"));
  }

  // Each row turns one condition of the rule. A new box text converts when it is not empty, occurs
  // in the converted text with the same case, a text is loaded and "Marked text only" is not
  // ticked.
  void prestringRule_data() {
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("unconverted");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("converts");
    // The converted text in WorkText is "a | b".
    QTest::newRow("occurs in the converted text") << false << "Unconverted"
                                                  << "|" << true;
    QTest::newRow("does not occur") << false << "Unconverted"
                                    << "#" << false;
    // "a | b" contains "a" but not "A", so a search that ignores case would convert here.
    QTest::newRow("case counts") << false << "Unconverted"
                                 << "A" << false;
    // An empty string occurs in every text, so the rule has to exclude it separately from the
    // search.
    QTest::newRow("emptied box") << false << "Unconverted"
                                 << "" << false;
    QTest::newRow("no text loaded") << false << ""
                                    << "|" << false;
    QTest::newRow("marked text only") << true << "Unconverted"
                                      << "|" << false;
  }

  void prestringRule() {
    QFETCH(bool, marked);
    QFETCH(QString, unconverted);
    QFETCH(QString, box);
    QFETCH(bool, converts);
    WindowUnderTest w;
    w.Check1()->setChecked(marked);
    // No row uses "?", so setting the row's text further down is a real change each time, also for
    // the empty one.
    w.Text2()->setText(QStringLiteral("?"));
    w.store.UnconvertedText = ToText(unconverted);
    w.store.WorkText = U"a | b";
    w.Text1()->setPlainText(QStringLiteral("a | b"));
    // Set after all the preparation, so "Converted:" can come only from the change of the box that
    // follows.
    w.Label2()->setText(Marker);
    w.Text2()->setText(box);
    QCOMPARE(w.Label2()->text() == QStringLiteral("Converted:"), converts);
    QCOMPARE(w.Text1()->toPlainText(), converts ? unconverted : QStringLiteral("a | b"));
    // The stored prestring is compared only where a conversion ran; the other rows leave open what
    // it holds.
    if (converts) QCOMPARE(ToQString(w.store.Prestring), box);
  }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(OptionsTest)
#include "options_test.moc"
