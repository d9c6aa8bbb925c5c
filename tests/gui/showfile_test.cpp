// The main window: its controls and menu tree, the marked-text layout, the resize rule, the
// fonts, Close and Help, and the clipboard and text commands with their messages.
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "contrast.h"
#include "fonts.h"
#include "qttext.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::Clipboard;
using sorvane::testing::EditingHint;
using sorvane::testing::OpenWindow;
using sorvane::testing::PressKey;
using sorvane::testing::SetClipboard;
using sorvane::testing::SetClipboardHtml;
using sorvane::testing::WindowUnderTest;

namespace {

// Reaches the guarded insertion of the text area.
struct TextAreaProbe : GuardedTextEdit {
  using GuardedTextEdit::canInsertFromMimeData;
  using GuardedTextEdit::insertFromMimeData;
};

// The menu tree as the user sees it: each item's name, indented by its depth.
void Walk(const QList<QAction*>& items, const QString& indent, QStringList& names) {
  // A parent is added before its children, so the list reads from top to bottom like the opened
  // menus. Each level adds ". " to the indent, so an item of a submenu appears as ". . KeepPre".
  // Visibility is not asked for, and hidden items are listed too.
  for (QAction* item : items) {
    names.append(indent + item->objectName());
    if (item->menu() != nullptr)
      Walk(item->menu()->actions(), indent + QStringLiteral(". "), names);
  }
}

// Gives an empty string when no widget has the focus, so a comparison fails with a readable
// message instead of following a null pointer.
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

// The first setPosition moves the anchor along with the cursor, and the second moves the cursor
// alone, which makes the selection. In "alpha beta gamma", start 6 and length 4 select "beta". The
// range must lie within the text.
void SelectInTextArea(QPlainTextEdit* area, int start, int length) {
  QTextCursor cursor = area->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  // textCursor() returned a copy, so the selection takes effect only once it is handed back.
  area->setTextCursor(cursor);
}

}  // namespace

// The tests build a fresh window each time and work it as a user would, through actions, clicks
// and keys. They then read the controls, the store, the clipboard and the messages and beeps that
// the test platform has recorded. Tests that press keys show the window first, because shortcuts
// and focus need an active window. Many of them set the clipboard after filling the text area,
// since the area mirrors its text to the clipboard.
class ShowFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutes(); }
  // The tests share one application clipboard, and several depend on its being empty or on a text
  // they put there themselves.
  void init() { QApplication::clipboard()->clear(); }

  void menuTreeInTheOrderTheUserSeesIt() {
    WindowUnderTest w;
    QStringList names;
    Walk(w->menuBar()->actions(), QString(), names);
    // The list includes items hidden in TXT mode, such as "ShowTags", because Walk goes by the
    // tree and not by what is visible.
    const QStringList expected = {
        "File",           ". new",       ". OpenFile",   ". SaveAs",        ". rule2",
        ". Close",        "Editx",       ". PasteAsAll", ". ShowClip",      ". CopyToClip",
        "Options",        ". HTML",      ". ToDefaults", ". linie0",        ". PreHead",
        ". . KeepPre",    ". . RemInt",  ". . RemAll",   ". CapHead",       ". . NLatCaps",
        ". . CapNLAfter", ". . NoCapNL", ". NrStart",    ". . NrKeep",      ". . NrAfter",
        ". . NrRem",      ". short",     ". KeepTABs",   ". WrapLines",     ". ConHex",
        ". WholeMails",   ". PdfCopy",   ". ShowTags",   ". BrowserLayout", "View",
        ". MonoSpace",    ". LargeFont", "Help",         ". SeeHelp",       ". About"};
    QCOMPARE(names, expected);
  }

  void menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("checked");  // -1: no check mark
    QTest::addColumn<bool>("visible");
    // Turns plain literals into the column types. Visible is the default, so a row has to mention
    // it only for the items hidden at the start.
    auto row = [](const char* name, const char* caption, const char* shortcut, int checked,
                  bool visible = true) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                          << QString::fromLatin1(shortcut) << checked << visible;
    };
    row("File", "&File", "", -1);
    row("new", "&New", "Ctrl+N", -1);
    row("OpenFile", "&Open TXT file", "Ctrl+O", -1);
    row("SaveAs", "&Save As", "Ctrl+S", -1);
    row("Close", "&Close", "Ctrl+Q", -1);
    row("Editx", "&Edit", "", -1);
    row("PasteAsAll", "&Convert ClipBoard", "Ctrl+B", -1);
    row("ShowClip", "Restore &unconverted", "Ctrl+U", -1);
    row("CopyToClip", "Copy &All", "Ctrl+A", -1);
    row("Options", "&Options", "", -1);
    row("HTML", "&HTML mode", "Ctrl+H", 0);
    row("ToDefaults", "Reset to &Defaults", "Ctrl+D", -1);
    row("PreHead", "&Prestrings:            Leave 1st", "", -1);
    row("KeepPre", "&Keep all", "", 0);
    row("RemInt", "&Leave 1st", "", 1);
    row("RemAll", "&Remove all", "", 0);
    row("CapHead", "&CAP at line start: Leave NL after .:?!", "", -1);
    row("NLatCaps", "CAPs: &Keep &NL before", "", 0);
    row("CapNLAfter", "     -     : &Leave NL after .:?!", "", 1);
    row("NoCapNL", "     -     : &Remove NL before", "", 0);
    row("NrStart", "&No.  at line start: Leave NL after .:?!", "", -1);
    row("NrKeep", "No.: &Keep NL before", "", 0);
    row("NrAfter", "   -   : &Leave NL after .:?!", "", 1);
    row("NrRem", "   -   : &Remove NL before", "", 0);
    // The caption ends with a space, which is part of the comparison.
    row("short", "Keep NL after &short lines ", "", 0);
    row("KeepTABs", "Keep NL at &indented line start", "", 0);
    row("WrapLines", "&Wrap lines at 72", "", 0);
    row("ConHex", "Convert \"=FF\" type he&x codes", "", 0);
    row("WholeMails", "Read whole &mails", "", 0);
    row("PdfCopy", "Clean up a PDF cop&y", "", 0);
    // This item and the next exist from the start but are hidden, since a new window is in TXT
    // mode.
    row("ShowTags", "Show &format tags", "Ctrl+T", 0, false);
    row("BrowserLayout", "&Browser layout", "Ctrl+L", 0, false);
    row("View", "&View", "", -1);
    row("MonoSpace", "&Monospaced font", "Ctrl+M", 0);
    row("LargeFont", "Large &Font", "Ctrl+F", 0);
    row("Help", "&Help", "", -1);
    row("SeeHelp", "&Help", "F1", -1);
    row("About", "&About", "", -1);
  }

  void menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, checked);
    QFETCH(bool, visible);
    WindowUnderTest w;
    // Menu heads are found this way too, because the action that opens a menu bears the same
    // object name.
    QAction* item = w->findChild<QAction*>(name);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), caption);
    // toString() gives the portable form by default, so "Ctrl+N" is the same text on every system
    // and in every language.
    QCOMPARE(item->shortcut().toString(), shortcut);
    // Folds two properties into one number: -1 for an item that cannot be checked, otherwise 0 or
    // 1 for its mark.
    QCOMPARE(item->isCheckable() ? int(item->isChecked()) : -1, checked);
    QCOMPARE(item->isVisible(), visible);
    if (visible) QVERIFY(item->isEnabled());
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // pixels: twips / 15
    QTest::addColumn<QString>("content");
    QTest::newRow("Text1") << "Text1" << QRect(8, 48, 489, 265) << "";
    QTest::newRow("Label1") << "Label1" << QRect(136, 8, 161, 41) << "";
    QTest::newRow("Label2") << "Label2" << QRect(8, 24, 117, 25) << "TXT mode";
    QTest::newRow("Command3") << "Command3" << QRect(380, 16, 113, 25) << "Convert ClipBoard";
    QTest::newRow("Label5") << "Label5" << QRect(308, 4, 61, 17) << "Prestring:";
    QTest::newRow("Text2") << "Text2" << QRect(308, 20, 65, 21) << ">";
    QTest::newRow("Check1") << "Check1" << QRect(384, 0, 125, 17) << "Marked text only";
    // This rectangle lies wholly inside that of Command3: 388 to 484 within 380 to 492 across,
    // with the same top and height. The hint is therefore covered as long as the button is shown.
    QTest::newRow("Label3") << "Label3" << QRect(388, 16, 97, 25) << "To convert, press Ctrl-B";
    QTest::newRow("Line1") << "Line1" << QRect(131, 4, 3, 40) << "";
    QTest::newRow("Line2") << "Line2" << QRect(299, 4, 3, 40) << "";
  }

  // Before the window is shown, so that the resize rule has not sized the text area yet.
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, content);
    WindowUnderTest w;
    QWidget* control = w->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    // Stays empty for a control without text, such as the two lines, which matches their empty
    // content in the table.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    // QAbstractButton covers both the push button and the check box. The four classes asked for
    // here do not derive from one another, so at most one of the casts succeeds.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* line = qobject_cast<QLineEdit*>(control)) text = line->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(control)) text = area->toPlainText();
    QCOMPARE(text, content);
  }

  void looksAndTabOrder() {
    WindowUnderTest w;
    QCOMPARE(w->windowTitle(), QStringLiteral("Sorvane"));
    QVERIFY(!w->windowIcon().isNull());
    // font() returns the font that was asked for, so the family keeps this name even where another
    // font is drawn in its place.
    QCOMPARE(w.Label2()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w.Label2()->font().pointSize(), 12);
    QVERIFY(w.Label2()->font().bold());
    // The message line and the hint are red, dark enough for small text on the window.
    for (QLabel* label : {w.Label1(), w.Label3()}) {
      const QColor red = label->palette().color(QPalette::WindowText);
      // The two checks bound the colour from both sides: the red part may not fall below 0xC0, and
      // the contrast keeps it from being too bright against the window.
      QVERIFY2(red.red() >= 0xC0 && red.green() == 0 && red.blue() == 0, qPrintable(red.name()));
      QVERIFY(ContrastRatio(red, w->palette().color(QPalette::Window)) >= 4.5);
    }
    QCOMPARE(w.Text1()->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(w.Text1()->palette().color(QPalette::Text), QColor(Qt::black));
    QVERIFY(!w.Check1()->isChecked());
    QCOMPARE(w.Line1()->frameShape(), QFrame::VLine);
    QStringList order;
    const QStringList focusable = {"Text1", "Command3", "Text2", "Check1"};
    QWidget* widget = w.Text1();
    // The focus chain is a ring, so the walk ends when it is back at the text area. The condition
    // is tested after the step because the start and the end are the same widget.
    do {
      // The chain also holds widgets that are no stop for the user. Just the four named ones are
      // kept, each at its first appearance.
      if (focusable.contains(widget->objectName()) && !order.contains(widget->objectName())) {
        order.append(widget->objectName());
      }
      widget = widget->nextInFocusChain();
    } while (widget != w.Text1());
    QCOMPARE(order, focusable);
  }

  // The keyboard walks the controls: Tab on, Shift+Tab back; Ctrl+Tab types a tab.
  void tabWalksTheControlsAndCtrlTabTypesATab() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("abc"));
    QStringList forward;
    // Four steps visit the three other controls and come back to the text area, which shows that
    // the ring is closed.
    for (int step = 0; step < 4; ++step) {
      PressKey(Qt::Key_Tab, Qt::NoModifier);
      forward.append(FocusName());
    }
    QCOMPARE(forward, (QStringList{"Command3", "Text2", "Check1", "Text1"}));
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Check1"));
    // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab; both must go backwards.
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Text2"));
    // None of the Tab presses so far may have typed anything into the text.
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("abc"));

    w.Text1()->setFocus();
    // The tab is typed at the cursor, so the cursor is put behind "abc" first.
    w.Text1()->moveCursor(QTextCursor::End);
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(w.Text1(), QStringLiteral("x"));
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("abc\tx"));
    // The clipboard follows the typing with a delay, so the comparison is repeated while events
    // are processed.
    QTRY_COMPARE(Clipboard(), QStringLiteral("abc\tx"));
  }

  // Typing on after Tab reaches the button, not the text: the clipboard keeps the text.
  void tabLeavesTheTextAsTyped() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("abc"));
    PressKey(Qt::Key_Tab, Qt::NoModifier);
    // The button has the focus now, so the letter is lost on it. If it reached the text, both
    // comparisons below would see "abcx".
    PressKey(Qt::Key_X, Qt::NoModifier);
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("abc"));
    QTRY_COMPARE(Clipboard(), QStringLiteral("abc"));
  }

  // A click on "Marked text only" leaves the focus, and the selection that Ctrl+B converts, in
  // the text area; Tab still reaches the box.
  void clickingMarkedTextOnlyKeepsTheSelection() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setPlainText(QStringLiteral("alpha beta gamma"));
    w.Text1()->setFocus();
    // Selects "beta".
    SelectInTextArea(w.Text1(), 6, 4);
    QTest::mouseClick(w.Check1(), Qt::LeftButton);
    QVERIFY(w.Check1()->isChecked());
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    // A different text in the clipboard tells the two sources apart: had the click lost the
    // selection, the result would not be "beta".
    SetClipboard(QStringLiteral("clipboard text"));
    PressKey(Qt::Key_B);
    // Neither a message nor a beep may occur, since both are the answer to a conversion with
    // nothing marked.
    QCOMPARE(w.platform.Messages, QStringList());
    QCOMPARE(w.platform.Beeps, 0);
    QCOMPARE(ToQString(w.store.ConvertedText), QStringLiteral("beta"));
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));

    // The click must not move the focus to the box, but the keyboard still has to. The prestring
    // box comes right before it in the tab order.
    w.Text2()->setFocus();
    PressKey(Qt::Key_Tab, Qt::NoModifier);
    QCOMPARE(FocusName(), QStringLiteral("Check1"));
    PressKey(Qt::Key_Space, Qt::NoModifier);
    QVERIFY(!w.Check1()->isChecked());
  }

  void markedTextLayout() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    // The centre of the hint lies inside the button's rectangle as well, so this one point shows
    // which of the two is on top.
    const QPoint hint = w.Label3()->geometry().center();
    // childAt skips hidden widgets and returns the topmost one, so before the tick it finds the
    // button that covers the hint.
    QCOMPARE(w->centralWidget()->childAt(hint), w.Command3());
    // A text of its own in the message line, so that the second click can be seen to bring back
    // exactly what the first replaced.
    w.Label1()->setText(QStringLiteral("before the tick"));
    w.Check1()->click();
    QVERIFY(w.Command3()->isHidden());
    QCOMPARE(w->centralWidget()->childAt(hint), w.Label3());
    QCOMPARE(w.Item("PasteAsAll")->text(), QStringLiteral("Convert marked text"));
    QCOMPARE(w.Label1()->text(),
             QStringLiteral("See help for tips about how to use 'Marked text only'"));
    w.Check1()->click();
    QVERIFY(!w.Command3()->isHidden());
    QCOMPARE(w->centralWidget()->childAt(hint), w.Command3());
    // Unticking writes this caption without "&" and with a small "b", unlike the "&Convert
    // ClipBoard" of a new window.
    QCOMPARE(w.Item("PasteAsAll")->text(), QStringLiteral("Convert Clipboard"));
    QCOMPARE(w.Label1()->text(), QStringLiteral("before the tick"));
  }

  // The text area is 23 pixels narrower and 100 lower than the outer size, and never smaller than
  // 1. So 503 by 319 gives 480 by 219.
  void resizeRule_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("textArea");
    QTest::newRow("initial size") << QSize(503, 319) << QSize(480, 219);
    QTest::newRow("large") << QSize(1000, 700) << QSize(977, 600);
    // 66 minus 100 is negative, so the height becomes 1. The width is worked out separately and
    // still follows the rule: 400 minus 23 is 377.
    QTest::newRow("below the minimum height") << QSize(400, 66) << QSize(377, 1);
    QTest::newRow("below the minimum width") << QSize(20, 400) << QSize(1, 300);
  }

  void resizeRule() {
    QFETCH(QSize, outer);
    QFETCH(QSize, textArea);
    WindowUnderTest w;
    // Calls the rule directly with an outer size, so the result does not depend on a window
    // manager or its frame.
    w->ResizeRule(outer.width(), outer.height());
    QCOMPARE(w.Text1()->size(), textArea);
    // The rule changes the size alone; the upper left corner stays put.
    QCOMPARE(w.Text1()->pos(), QPoint(8, 48));
  }

  void initialSizeIsTheOuterSize_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("client");
    // The client size is the outer size without the frame: 503 minus 2 is 501, and 319 minus 25 is
    // 294.
    QTest::newRow("a frame") << QSize(2, 25) << QSize(501, 294);
    QTest::newRow("no frame") << QSize(0, 0) << QSize(503, 319);
  }

  // Once shown, the window's outer size is the given 7548 by 4788 twips; without a frame that
  // is the client size.
  void initialSizeIsTheOuterSize() {
    QFETCH(QSize, frame);
    QFETCH(QSize, client);
    WindowUnderTest w;
    // The frame must be known before the window is shown, because its first size is worked out
    // from it.
    w->SetFrameSize(frame);
    QVERIFY(w.Show());
    QCOMPARE(w->size(), client);
    // Both rows expect the same text area, since the outer size is the same with and without a
    // frame.
    QCOMPARE(w.Text1()->size(), QSize(480, 219));
    QCOMPARE(w->pos(), QPoint(3, 42));
  }

  // The rule works on the outer size: the client size plus the frame the window manager adds.
  void resizingTheWindowAppliesTheRuleToTheOuterSize() {
    WindowUnderTest w;
    w->SetFrameSize(QSize(2, 25));
    // A size set before showing is kept and not replaced by the initial one. With the frame it is
    // 402 by 325 outside, hence a text area of 379 by 225.
    w->resize(400, 300);
    w->show();
    QCOMPARE(w.Text1()->size(), QSize(379, 225));
    // 41 plus the frame's 25 is 66, below the 100 that the rule takes off, so the height stops at
    // 1.
    w->resize(400, 41);
    QCOMPARE(w.Text1()->height(), 1);
    w->resize(400, 300);
    // Shrinking to the minimum loses nothing: the height comes from the window's size and not from
    // the area's former height.
    QCOMPARE(w.Text1()->height(), 225);
  }

  void largeFontAlternates() {
    WindowUnderTest w;
    // Three triggers show that the item alternates between two sizes and does not go on growing,
    // and that the mark belongs to the larger one.
    for (double size : {9.6, 7.8, 9.6}) {
      w.Item("LargeFont")->trigger();
      QCOMPARE(w.Text1()->font().pointSizeF(), size);
      QCOMPARE(w.Item("LargeFont")->isChecked(), size == 9.6);
    }
  }

  void monospacedFontTwiceLeavesTextAndSelection() {
    WindowUnderTest w;
    w.Text1()->setPlainText(QStringLiteral("some text"));
    SelectInTextArea(w.Text1(), 2, 4);
    w.Item("MonoSpace")->trigger();
    QCOMPARE(w.Text1()->font().family(), QStringLiteral("Courier New"));
    // The family name tells only what was requested. QFontInfo describes the font actually used,
    // which has to be a fixed one.
    QVERIFY(QFontInfo(w.Text1()->font()).fixedPitch());
    QVERIFY(w.Item("MonoSpace")->isChecked());
    w.Item("MonoSpace")->trigger();
    QCOMPARE(w.Text1()->font().family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(!w.Item("MonoSpace")->isChecked());
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("some text"));
    // Positions 2 to 5 of "some text", counted from 0, so the selection has survived both changes
    // of font.
    QCOMPARE(w.Text1()->textCursor().selectedText(), QStringLiteral("me t"));
  }

  void checkMonospaceFontKeepsTheItemWhenAFixedFontExists() {
    WindowUnderTest w;
    w->CheckMonospaceFont();
    QVERIFY(w.Item("MonoSpace")->isEnabled());
    // The check may try out the font, but it must leave the text area in the proportional one.
    QCOMPARE(w.Text1()->font().family(), QStringLiteral("MS Sans Serif"));
  }

  // "Courier New" standing for a proportional font: the item is disabled and its shortcut dead.
  void checkMonospaceFontDisablesTheItemWithoutAFixedFont() {
    // Substitutions apply to the whole application, so the present ones are saved here and put
    // back at the end for the tests that follow.
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Courier New"));
    QFont::removeSubstitutions(QStringLiteral("Courier New"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans"));
    {
      // The inner block ends the window's life before the substitutions are restored, so it never
      // sees them change back.
      WindowUnderTest w;
      QVERIFY(w.Show());
      w->CheckMonospaceFont();
      QVERIFY(!w.Item("MonoSpace")->isEnabled());
      QCOMPARE(w.Text1()->font().family(), QStringLiteral("MS Sans Serif"));
      w.Text1()->setFocus();
      // The shortcut of a disabled action does not fire, so Ctrl+M must leave the mark and the
      // font alone.
      PressKey(Qt::Key_M);
      QVERIFY(!w.Item("MonoSpace")->isChecked());
      QCOMPARE(w.Text1()->font().family(), QStringLiteral("MS Sans Serif"));
    }
    QFont::removeSubstitutions(QStringLiteral("Courier New"));
    QFont::insertSubstitutions(QStringLiteral("Courier New"), substitutes);
  }

  // Ctrl+A is the menu's "Copy All", not the editor's select-all; Ctrl+C stays the editor's.
  void menuShortcutsWinOverTheEditor() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setPlainText(QStringLiteral("edited text"));
    w.Text1()->setFocus();
    PressKey(Qt::Key_A);
    // Only "Copy All" makes the edited text the unconverted one, so this shows which of the two
    // meanings of Ctrl+A took effect.
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("edited text"));
    QVERIFY(!w.Text1()->textCursor().hasSelection());
    SelectInTextArea(w.Text1(), 0, 6);
    PressKey(Qt::Key_C);
    QCOMPARE(Clipboard(), QStringLiteral("edited"));
  }

  void menuShortcutsWinOverThePrestringBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("docMode");
    QTest::addColumn<QString>("clipboard");
    // Switching the mode must leave the clipboard as it was, while the second row replaces it and
    // keeps TXT mode.
    QTest::newRow("Ctrl+H switches to HTML mode") << int(Qt::Key_H) << "H"
                                                  << "before";
    QTest::newRow("Ctrl+A copies all") << int(Qt::Key_A) << ""
                                       << "edited text";
  }

  // The menu's shortcuts fire while the prestring box has the focus; the box's own Ctrl+A (select
  // all) does not.
  void menuShortcutsWinOverThePrestringBox() {
    QFETCH(int, key);
    QFETCH(QString, docMode);
    QFETCH(QString, clipboard);
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setPlainText(QStringLiteral("edited text"));
    w.Text2()->setText(QStringLiteral("|>"));
    w.Text2()->setFocus();
    // Put there after the text area was filled, because the area would otherwise overwrite it with
    // its own text.
    SetClipboard(QStringLiteral("before"));
    PressKey(Qt::Key(key));
    QCOMPARE(QString::fromStdString(w.store.DocMode), docMode);
    QCOMPARE(Clipboard(), clipboard);
    // The box keeps its text without a selection, so it did not handle the key itself.
    QCOMPARE(w.Text2()->text(), QStringLiteral("|>"));
    QVERIFY(!w.Text2()->hasSelectedText());
  }

  void hiddenItemIgnoresItsShortcut() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    PressKey(Qt::Key_T);
    QVERIFY(!w.Item("ShowTags")->isChecked());
    // The setting is still empty. A toggle that ran would have left "y" or "n".
    QVERIFY(w.store.ShowTagsOption.empty());
  }

  void helpKeyWorksAnywhereInTheWindow() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    // Away from the text area, to show that F1 does not depend on which control has the focus.
    w.Text2()->setFocus();
    PressKey(Qt::Key_F1, Qt::NoModifier);
    QCOMPARE(w.platform.Started.size(), 1);
    // The help runs as a program of its own, and the test platform records the start. value(0)
    // gives an empty string when there are no arguments, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(w.platform.Started.first().Arguments.value(0), QStringLiteral("--help-viewer"));
  }

  void programKeysWorkInTheOtherWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("About box") << "About"
                               << "About1";
    QTest::newRow("file dialog") << "OpenFile"
                                 << "GetFile";
  }

  // F1 opens the help and Ctrl+Q ends the program also while the About box or the file dialog
  // has the focus.
  void programKeysWorkInTheOtherWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Item(qPrintable(item))->trigger();
    QWidget* other = OpenWindow(qPrintable(window));
    QVERIFY(other != nullptr);
    other->activateWindow();
    // The system activates a window with some delay, so the test waits before it sends keys.
    QTRY_COMPARE(QApplication::activeWindow(), other);
    // Makes sure the keys go to the other window. Without this the main window could answer them
    // and the test would prove nothing.
    QVERIFY(other->isAncestorOf(QApplication::focusWidget()));
    PressKey(Qt::Key_F1, Qt::NoModifier);
    // Exactly one start: the key must not be handled by both windows.
    QCOMPARE(w.platform.Started.size(), 1);
    QCOMPARE(w.platform.Started.first().Arguments.value(0), QStringLiteral("--help-viewer"));
    PressKey(Qt::Key_Q);
    QVERIFY(!w->isVisible());
    // Ctrl+Q has to close this window together with the main one.
    QVERIFY(OpenWindow(qPrintable(window)) == nullptr);
  }

  void aboutIsShownOnceAndRaised() {
    WindowUnderTest w;
    w.Item("About")->trigger();
    QWidget* first = nullptr;
    // The application's list holds all top-level widgets, so the About box is picked by its name
    // and by being visible.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == QStringLiteral("About1") && window->isVisible()) first = window;
    }
    QVERIFY(first != nullptr);
    w.Item("About")->trigger();
    // Opening it again may show no second box: a visible one that is not the first fails the
    // comparison.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == QStringLiteral("About1") && window->isVisible()) {
        QCOMPARE(window, first);
      }
    }
  }

  void closeEndsEveryWindow() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Item("About")->trigger();
    w.Item("OpenFile")->trigger();
    w.Item("Close")->trigger();
    // Lets pending events run, so that closing that was put off is done before the windows are
    // looked at.
    QTest::qWait(0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
  }

  // Nobody owning the X11 clipboard gives mime data without formats: refused, no crash.
  void pastingFormatlessDataChangesNothing() {
    TextAreaProbe area;
    area.setPlainText(QStringLiteral("kept"));
    QMimeData empty;
    QVERIFY(!area.canInsertFromMimeData(&empty));
    // A null pointer is refused just like data without formats, and so is inserting it further
    // down.
    QVERIFY(!area.canInsertFromMimeData(nullptr));
    area.insertFromMimeData(&empty);
    area.insertFromMimeData(nullptr);
    QCOMPARE(area.toPlainText(), QStringLiteral("kept"));
    QMimeData text;
    text.setText(QStringLiteral(" more"));
    // The counterpart: data that does hold text is still accepted, so the guard does not block
    // ordinary pasting.
    QVERIFY(area.canInsertFromMimeData(&text));
  }

  // Clipboard and text commands

  void emptyClipboardIsReported_data() {
    // The two commands do the same work but report an empty clipboard in different words.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("button") << "Command3"
                            << "No text in Clipboard!";
    QTest::newRow("menu") << "PasteAsAll"
                          << "No text to convert!";
  }

  void emptyClipboardIsReported() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    WindowUnderTest w;
    QVERIFY(w.SetEdited(QStringLiteral("shown")));
    w.Label2()->setText(QStringLiteral("Converted:"));
    // Has to follow SetEdited, since the text area hands its text on to the clipboard.
    QApplication::clipboard()->clear();
    if (command == QStringLiteral("Command3"))
      w.Command3()->click();
    else
      w.Item("PasteAsAll")->trigger();
    QCOMPARE(w.platform.Messages, QStringList{message});
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("shown"));
    // With nothing to convert, the status keeps its old text, and the text area is left alone too.
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
    QVERIFY(!w.store.TextConverted);
  }

  void convertingTheClipboard_data() {
    QTest::addColumn<QString>("command");
    // The button first puts the mode's name into the status label, while the menu item starts with
    // whatever stands there.
    QTest::addColumn<QString>("statusBefore");  // what the status label shows when it starts
    QTest::newRow("button") << "Command3"
                            << "TXT mode";
    QTest::newRow("menu") << "PasteAsAll"
                          << "Unconverted:";
  }

  void convertingTheClipboard() {
    QFETCH(QString, command);
    QFETCH(QString, statusBefore);
    WindowUnderTest w;
    w.Label2()->setText(QStringLiteral("Unconverted:"));
    w.store.WorkText = U"old";
    // The status label as the conversion found it, seen through a refusal.
    SetClipboard(QString(32701, QLatin1Char('a')));
    if (command == QStringLiteral("Command3"))
      w.Command3()->click();
    else
      w.Item("PasteAsAll")->trigger();
    QCOMPARE(
        w.platform.Messages,
        QStringList{QStringLiteral("Text too long: 32701 char.\nMax. text length: 32700 char.")});
    // The refusal comes before "Converted:" is written, so the label still shows the state at the
    // start of the conversion.
    QCOMPARE(w.Label2()->text(), statusBefore);
    QCOMPARE(w.Text1()->toPlainText(), QString());
    // A refused text stays in the clipboard.
    QCOMPARE(Clipboard(), QString(32701, QLatin1Char('a')));

    // The limit itself is allowed: 32700 characters are converted, and 32701 were refused.
    SetClipboard(QString(32700, QLatin1Char('b')));
    if (command == QStringLiteral("Command3"))
      w.Command3()->click();
    else
      w.Item("PasteAsAll")->trigger();
    QCOMPARE(w.Text1()->toPlainText(), QString(32700, QLatin1Char('b')));
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
    QCOMPARE(w.Label1()->text(), EditingHint);
    QCOMPARE(ToQString(w.store.UnconvertedText), QString(32700, QLatin1Char('b')));
    QVERIFY(w.store.TextConverted);
    QCOMPARE(Clipboard(), QString(32700, QLatin1Char('b')));
  }

  // The HTML conversion keeps its own input; without a TXT conversion, Restore takes the
  // clipboard, which the text area's mirror has given the converted text.
  void htmlButtonThenRestoreTakesTheClipboard() {
    WindowUnderTest w;
    w.Item("HTML")->trigger();
    SetClipboard(QStringLiteral("page text"));
    w.Command3()->click();
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("page text"));
    // This flag marks a TXT conversion, and Restore goes by it to decide where its text comes
    // from.
    QVERIFY(!w.store.TextConverted);
    const QString converted = w.Text1()->toPlainText();
    QCOMPARE(Clipboard(), converted);
    w.Item("ShowClip")->trigger();
    // Restore has read the clipboard, which by now holds the converted text, and "page text" is
    // lost as the unconverted one. The status stays "Converted:", while a restore after a TXT
    // conversion writes "Unconverted:".
    QCOMPARE(ToQString(w.store.UnconvertedText), converted);
    QCOMPARE(w.Text1()->toPlainText(), converted);
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
  }

  // In HTML mode the page the clipboard offers is converted, alone or beside its text, and
  // Restore shows its source; in TXT mode the text is converted as always.
  void clipboardHtml_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");  // null: the clipboard offers no text
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QString>("unconverted");
    const QByteArray page("<meta charset='utf-8'>\n<p>Caf\xc3\xa9 <b>au</b> lait</p>");
    const QString source = QString::fromUtf8("<meta charset='utf-8'>\n<p>Café <b>au</b> lait</p>");
    // The opening paragraph tag gives the two line breaks, and the bold tags vanish without a
    // trace in the text.
    const QString rendered = QString::fromUtf8("\n\nCafé au lait");
    QTest::newRow("HTML alone, menu")
        << "PasteAsAll" << true << page << QString() << rendered << source;
    // The text beside the page has different words, so the result shows which of the two was
    // taken.
    QTest::newRow("HTML beside text, menu")
        << "PasteAsAll" << true << page << "Cafe au lait (text)" << rendered << source;
    QTest::newRow("HTML beside text, button")
        << "Command3" << true << page << "Cafe au lait (text)" << rendered << source;
    // The bytes are read by the charset the page names, where a3 is Ł, f3 is ó and bc is ź. The
    // letter d is written as 64 because a hex escape takes in every hex digit after it, and
    // "\xf3d" would be a single escape.
    QTest::newRow("a page in its own charset")
        << "PasteAsAll" << true << QByteArray("<meta charset=iso-8859-2><p>\xa3\xf3\x64\xbc")
        << QString() << QString::fromUtf8("\n\nŁódź")
        << QString::fromUtf8("<meta charset=iso-8859-2><p>Łódź");
    // The page is on the clipboard here as well, but TXT mode passes it over and joins the two
    // lines of the text.
    QTest::newRow("TXT mode takes the text") << "PasteAsAll" << false << page << "one\ntwo"
                                             << "one two"
                                             << "one\ntwo";
  }

  void clipboardHtml() {
    QFETCH(QString, command);
    QFETCH(bool, html);
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    QFETCH(QString, converted);
    QFETCH(QString, unconverted);
    WindowUnderTest w;
    if (html) w.Item("HTML")->trigger();
    SetClipboardHtml(page, text);
    if (command == QStringLiteral("Command3"))
      w.Command3()->click();
    else
      w.Item("PasteAsAll")->trigger();
    QCOMPARE(w.platform.Messages, QStringList());
    QCOMPARE(w.Text1()->toPlainText(), converted);
    // The text area has passed the result on, so the clipboard no longer offers the page.
    QCOMPARE(Clipboard(), converted);
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
    QCOMPARE(ToQString(w.store.UnconvertedText), unconverted);
    // Restore brings back what was converted: the page's source, or the text.
    w.Item("ShowClip")->trigger();
    // Had Restore read the clipboard here, it would have shown the converted text again. It must
    // use the stored text.
    QCOMPARE(w.Text1()->toPlainText(), unconverted);
    QCOMPARE(Clipboard(), unconverted);
    QCOMPARE(w.Label2()->text(), QStringLiteral("Unconverted:"));
  }

  // A clipboard whose HTML holds no character counts as one without HTML.
  void emptyClipboardHtml() {
    WindowUnderTest w;
    w.Item("HTML")->trigger();
    // With no HTML on offer the text is used, but it is still converted as HTML, so its tags
    // disappear.
    SetClipboardHtml(QByteArray(), QStringLiteral("plain <b>text</b>"));
    w.Item("PasteAsAll")->trigger();
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("plain text"));
    // The bytes are just a byte order mark: the data is not empty, but no character is left after
    // decoding. There is no text to fall back on either, hence the message.
    SetClipboardHtml(QByteArray("\xef\xbb\xbf"));
    w.Item("PasteAsAll")->trigger();
    QCOMPARE(w.platform.Messages, QStringList{QStringLiteral("No text to convert!")});
  }

  void restoreUnconvertedAfterATxtConversion() {
    WindowUnderTest w;
    SetClipboard(QStringLiteral("Original text"));
    w.Item("PasteAsAll")->trigger();
    // An edit after the conversion must not find its way into what Restore brings back.
    w.Text1()->setPlainText(QStringLiteral("edited result"));
    // Restoring twice gives the same result, so the first time does not use up or change the
    // stored text.
    for (int time = 0; time < 2; ++time) {
      w.Item("ShowClip")->trigger();
      QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("Original text"));
      QCOMPARE(Clipboard(), QStringLiteral("Original text"));
      QCOMPARE(w.Label2()->text(), QStringLiteral("Unconverted:"));
      QCOMPARE(ToQString(w.store.WorkText), QStringLiteral("Original text"));
    }
  }

  void copyAllMakesTheEditedTextTheUnconvertedText() {
    WindowUnderTest w;
    SetClipboard(QStringLiteral("first"));
    w.Item("PasteAsAll")->trigger();
    w.Text1()->setPlainText(QStringLiteral("first, edited"));
    // A foreign text in the clipboard, so that finding the edited text there later proves the
    // copy.
    SetClipboard(QStringLiteral("elsewhere"));
    w.Item("CopyToClip")->trigger();
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("first, edited"));
    QCOMPARE(Clipboard(), QStringLiteral("first, edited"));
    // A command that converts the unconverted text again now yields the edited text and not
    // "first", so the edit has become the source.
    w.Item("RemAll")->trigger();
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("first, edited"));
    w.Text1()->clear();
    w.Item("CopyToClip")->trigger();
    // Copying an empty text area empties the clipboard and does not leave the former text in it.
    QCOMPARE(Clipboard(), QString());
  }

  void newStartsAfresh() {
    WindowUnderTest w;
    SetClipboard(QStringLiteral("Some text"));
    w.Item("PasteAsAll")->trigger();
    // Ticks the box so that "New" has the marked-text layout to undo, along with the texts and
    // labels.
    w.Check1()->click();
    w.Item("new")->trigger();
    QVERIFY(!w.Check1()->isChecked());
    QVERIFY(!w.Command3()->isHidden());
    QCOMPARE(w.Item("PasteAsAll")->text(), QStringLiteral("Convert Clipboard"));
    QCOMPARE(w.Label1()->text(), QString());
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
    QCOMPARE(w.Text1()->toPlainText(), QString());
    QVERIFY(w.store.WorkText.empty());
    QVERIFY(w.store.UnconvertedText.empty());
    QVERIFY(!w.store.TextConverted);
    // Emptying the text area must not reach the clipboard, whose text can then be converted again.
    QCOMPARE(Clipboard(), QStringLiteral("Some text"));
    w.Item("HTML")->trigger();
    w.Item("new")->trigger();
    // "New" keeps the mode and writes its name, so it does not fall back to TXT mode.
    QCOMPARE(w.Label2()->text(), QStringLiteral("HTML mode"));
  }

  void markedTextWithNothingMarked() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    QVERIFY(w.SetEdited(QStringLiteral("nothing selected here")));
    w.Check1()->click();
    w.Text1()->setFocus();
    // There is text to be had in the clipboard, but with the box ticked it must not be converted
    // in place of a selection.
    SetClipboard(QStringLiteral("earlier"));
    PressKey(Qt::Key_B);
    // One beep and one message, and nothing else changes.
    QCOMPARE(w.platform.Beeps, 1);
    QCOMPARE(w.platform.Messages, QStringList{QStringLiteral("No text marked!")});
    QCOMPARE(Clipboard(), QStringLiteral("earlier"));
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("nothing selected here"));
    QCOMPARE(w.Label2()->text(), QStringLiteral("TXT mode"));
  }

  void markedTextIsConvertedInPlace() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    QVERIFY(w.SetEdited(QStringLiteral("alpha beta gamma")));
    w.Check1()->click();
    w.Text1()->setFocus();
    SelectInTextArea(w.Text1(), 6, 4);
    SetClipboard(QStringLiteral("clipboard text"));
    PressKey(Qt::Key_B);
    QVERIFY(w.platform.Messages.isEmpty());
    // Just the marked word went through the conversion, while WorkText below receives the whole
    // text with the result put in.
    QCOMPARE(ToQString(w.store.ConvertedText), QStringLiteral("beta"));
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("alpha beta gamma"));
    QCOMPARE(ToQString(w.store.WorkText), QStringLiteral("alpha beta gamma"));
    // The unconverted text is what the clipboard held at the start, not the marked word.
    QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("clipboard text"));
    QCOMPARE(Clipboard(), QStringLiteral("alpha beta gamma"));
    QCOMPARE(w.Label2()->text(), QStringLiteral("Converted:"));
    // The flag holds only during the conversion. Left on, it would make a later one count as
    // marked text.
    QVERIFY(!w.store.MarkedConversion);
  }

  // Only the marked lines are joined; the lines before them stay apart.
  void markedLinesAreReflowedInPlace() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    QVERIFY(w.SetEdited(QStringLiteral("Keep\nthis\nand\nthat")));
    w.Check1()->click();
    w.Text1()->setFocus();
    // Ten characters, breaks included, come before "and", and eight cover "and", the break and
    // "that".
    SelectInTextArea(w.Text1(), 10, 8);
    SetClipboard(QStringLiteral("clipboard text"));
    PressKey(Qt::Key_B);
    QCOMPARE(ToQString(w.store.ConvertedText), QStringLiteral("and that"));
    // The break inside the selection became a space, and those outside it are still there.
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("Keep\nthis\nand that"));
    QCOMPARE(Clipboard(), QStringLiteral("Keep\nthis\nand that"));
  }
};

// Creates the QApplication that the widgets and the clipboard need, then runs the tests of the
// class.
QTEST_MAIN(ShowFileTest)
#include "showfile_test.moc"
