// The clipboard as the text area's mirror: a user's cut or copy holds it until the next paste or
// a command that reads it; other edits reach it once the typing pauses, at once before a
// command that reads the clipboard or converts, when the window loses the focus, and at close.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include "fonts.h"
#include "qttext.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::Clipboard;
using sorvane::testing::PressKey;
using sorvane::testing::SetClipboard;
using sorvane::testing::WindowUnderTest;

namespace {

// Longer than the pause after which an edit reaches the clipboard.
constexpr int LongerThanThePause = 500;

void SelectInTextArea(QPlainTextEdit* area, int start, int length) {
  QTextCursor cursor = area->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  area->setTextCursor(cursor);
}

// How a row cuts, copies or pastes: by a key or from the text area's context menu.
struct Way {
  Qt::Key Key = Qt::Key_unknown;  // Qt::Key_unknown: the context menu's item `MenuItem`
  Qt::KeyboardModifiers Modifiers;
  const char* MenuItem = "";
};

// Chooses `name` ("edit-cut", "edit-copy", "edit-paste") from the text area's context menu.
bool ChooseFromContextMenu(QPlainTextEdit* area, const QString& name) {
  const QPoint centre = area->viewport()->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, centre,
                          area->viewport()->mapToGlobal(centre));
  QApplication::sendEvent(area->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return false;
  QAction* item = menu->findChild<QAction*>(name);
  if (item != nullptr) item->trigger();
  menu->close();
  // The focus goes back to the text area, as it does when a user's menu closes.
  area->window()->activateWindow();
  area->setFocus();
  return item != nullptr && QTest::qWaitForWindowActive(area->window());
}

bool Use(QPlainTextEdit* area, const Way& way) {
  if (way.Key == Qt::Key_unknown) return ChooseFromContextMenu(area, QLatin1String(way.MenuItem));
  PressKey(way.Key, way.Modifiers);
  return true;
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class ClipboardMirrorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutes(); }
  void init() { QApplication::clipboard()->clear(); }

  // A burst of keys changes the clipboard once, after the pause, to the whole text; emptying
  // the text area leaves the clipboard alone.
  void aBurstOfKeysGivesOneChange() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    SetClipboard(QStringLiteral("elsewhere"));
    QSignalSpy changes(QApplication::clipboard(), &QClipboard::dataChanged);
    QTest::keyClicks(w.Text1(), QStringLiteral("twenty characters ok"));
    QCOMPARE(Clipboard(), QStringLiteral("elsewhere"));
    QTRY_COMPARE(Clipboard(), QStringLiteral("twenty characters ok"));
    QTest::qWait(LongerThanThePause);
    QCOMPARE(changes.count(), 1);

    w.Text1()->selectAll();
    PressKey(Qt::Key_Delete, Qt::NoModifier);
    QTest::qWait(LongerThanThePause);
    QCOMPARE(Clipboard(), QStringLiteral("twenty characters ok"));
  }

  // "alpha beta": "alpha " cut or copied, a blank typed at the end, then pasted there. The
  // clipboard holds the cut text through the pause and the typing; the paste ends the hold.
  void cutOrCopyHoldsTheClipboardUntilAPaste_data() {
    QTest::addColumn<Way>("take");
    QTest::addColumn<Way>("paste");
    QTest::addColumn<QString>("text");
    const Way ctrlV{Qt::Key_V, Qt::ControlModifier};
    QTest::newRow("Ctrl+X, Ctrl+V")
        << Way{Qt::Key_X, Qt::ControlModifier} << ctrlV << "beta alpha ";
    QTest::newRow("Shift+Delete, Shift+Insert")
        << Way{Qt::Key_Delete, Qt::ShiftModifier} << Way{Qt::Key_Insert, Qt::ShiftModifier}
        << "beta alpha ";
    QTest::newRow("context menu") << Way{Qt::Key_unknown, {}, "edit-cut"}
                                  << Way{Qt::Key_unknown, {}, "edit-paste"} << "beta alpha ";
    QTest::newRow("Ctrl+C, Ctrl+V")
        << Way{Qt::Key_C, Qt::ControlModifier} << ctrlV << "alpha beta alpha ";
    QTest::newRow("Ctrl+Insert, context menu")
        << Way{Qt::Key_Insert, Qt::ControlModifier} << Way{Qt::Key_unknown, {}, "edit-paste"}
        << "alpha beta alpha ";
    QTest::newRow("context menu copy, Ctrl+V")
        << Way{Qt::Key_unknown, {}, "edit-copy"} << ctrlV << "alpha beta alpha ";
  }

  void cutOrCopyHoldsTheClipboardUntilAPaste() {
    QFETCH(Way, take);
    QFETCH(Way, paste);
    QFETCH(QString, text);
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("alpha beta"));
    SelectInTextArea(w.Text1(), 0, 6);
    QVERIFY(Use(w.Text1(), take));
    QCOMPARE(Clipboard(), QStringLiteral("alpha "));
    QTest::qWait(LongerThanThePause);
    QCOMPARE(Clipboard(), QStringLiteral("alpha "));

    PressKey(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.Text1(), Qt::Key_Space);
    QTest::qWait(LongerThanThePause);
    QCOMPARE(Clipboard(), QStringLiteral("alpha "));

    QVERIFY(Use(w.Text1(), paste));
    QCOMPARE(w.Text1()->toPlainText(), text);
    QTRY_COMPARE(Clipboard(), text);
  }

  // A command that reads the clipboard reads the held text, and the hold ends with it.
  void aCommandReadsTheHeldText() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("alpha beta"));
    SelectInTextArea(w.Text1(), 6, 4);
    PressKey(Qt::Key_X, Qt::ControlModifier);
    PressKey(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("beta"));
    QCOMPARE(Clipboard(), QStringLiteral("beta"));
    QTest::keyClicks(w.Text1(), QStringLiteral("!"));
    QTRY_COMPARE(Clipboard(), QStringLiteral("!beta"));
  }

  // Edits still waiting for the pause reach the clipboard before a command reads it or
  // converts, when the window loses the focus, and when it closes.
  void waitingEditsReachTheClipboardAtOnce_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+B") << "PasteAsAll"
                            << "typed";
    QTest::newRow("Restore unconverted") << "ShowClip"
                                         << "typed";
    QTest::newRow("focus lost") << "focus"
                                << "first typed";
    QTest::newRow("close") << "close"
                           << "first typed";
  }

  void waitingEditsReachTheClipboardAtOnce() {
    QFETCH(QString, when);
    QFETCH(QString, clipboard);
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    if (when == QStringLiteral("PasteAsAll") || when == QStringLiteral("ShowClip")) {
      // Both take the clipboard's text as the unconverted text.
      QTest::keyClicks(w.Text1(), QStringLiteral("typed"));
      w.Item(qPrintable(when))->trigger();
      QCOMPARE(ToQString(w.store.UnconvertedText), QStringLiteral("typed"));
    } else {
      SetClipboard(QStringLiteral("first"));
      w.Item("PasteAsAll")->trigger();
      PressKey(Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(w.Text1(), QStringLiteral(" typed"));
      if (when == QStringLiteral("focus")) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
      } else {
        w->close();
      }
    }
    QCOMPARE(Clipboard(), clipboard);
  }

  // Every read of a clipboard whose owner does not answer says so, and the command stops with
  // the text, the status label and the clipboard as they were.
  void aSilentClipboardOwnerStopsTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("html");
    QTest::newRow("button") << "Command3" << false;
    QTest::newRow("Ctrl+B") << "PasteAsAll" << false;
    QTest::newRow("Ctrl+B in HTML mode") << "PasteAsAll" << true;
    QTest::newRow("Restore unconverted") << "ShowClip" << false;
  }

  void aSilentClipboardOwnerStopsTheCommand() {
    QFETCH(QString, command);
    QFETCH(bool, html);
    WindowUnderTest w;
    QVERIFY(w.SetEdited(QStringLiteral("shown")));
    if (html) w.Item("HTML")->trigger();
    const QString status = w.Label2()->text();
    w.platform.ClipboardAnswers = false;
    if (command == QStringLiteral("Command3")) {
      w.Command3()->click();
    } else {
      w.Item(qPrintable(command))->trigger();
    }
    QCOMPARE(w.platform.Messages,
             QStringList{QStringLiteral("The program that holds the clipboard does not answer.")});
    QCOMPARE(w.Text1()->toPlainText(), QStringLiteral("shown"));
    QCOMPARE(w.Label2()->text(), status);
    QVERIFY(!w.store.TextConverted);
    QVERIFY(w.store.UnconvertedText.empty());
    QCOMPARE(Clipboard(), QStringLiteral("shown"));
  }

  // Closing keeps a held text; the edits after it do not replace it.
  void closingKeepsTheHeldText() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("alpha beta"));
    SelectInTextArea(w.Text1(), 0, 5);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    QTest::keyClicks(w.Text1(), QStringLiteral("omega"));
    w->close();
    QCOMPARE(Clipboard(), QStringLiteral("alpha"));
  }

  // Closing leaves the clipboard to another program that has taken it since.
  void closingLeavesAnotherProgramsClipboard() {
    WindowUnderTest w;
    QVERIFY(w.Show());
    w.Text1()->setFocus();
    QTest::keyClicks(w.Text1(), QStringLiteral("typed"));
    SetClipboard(QStringLiteral("another program's"));
    w.platform.OwnedElsewhere = true;
    w->close();
    QCOMPARE(Clipboard(), QStringLiteral("another program's"));
  }
};

QTEST_MAIN(ClipboardMirrorTest)
#include "clipboardmirror_test.moc"
