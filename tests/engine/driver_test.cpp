// The plain-text driver around the passes: the length check, the marked-text path through the
// clipboard and the copy/paste keystrokes, and what it publishes in the window.
#include "program/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

// The message line after a conversion, an empty text's included. A refused text or a missing
// selection leaves the line at its first value, "Welcome".
const Text EditingHint =
    U"The text may be edited:     Cut: Ctrl-X,; Copy: Ctrl-C; Paste: Ctrl-V; Undo: Ctrl-Z.";

// A window whose text area has a selection; the copy keystroke puts the selection on the
// clipboard and the paste keystroke replaces it with the clipboard's text, as a focused text
// area does.
class FakeHost : public Host {
 public:
  // Only a reference to the store is kept, which lets the window note the state of
  // MarkedConversion at the moment it is called. The store must outlive the window.
  explicit FakeHost(const Store& store) : store_(store) {}

  void CloseFileDialog() override { FileDialogClosed = true; }
  Text StatusLabel() const override { return Status; }
  void SetStatusLabel(const Text& caption) override {
    Status = caption;
    // Status holds only the last caption; the history also shows the ones that a conversion passes
    // through.
    StatusHistory.push_back(caption);
  }
  void SetMessageLine(const Text& caption) override { MessageLine = caption; }
  bool MarkedTextOnly() const override { return Marked; }
  Text PrestringBox() const override { return Box; }
  Text TextArea() const override { return Area; }
  void SetTextArea(const Text& text) override {
    Area = text;
    // Once set, the flag stays set: a single write to the text area during a marked conversion is
    // remembered even if later writes come after it has ended.
    TextAreaSetWhileMarked = TextAreaSetWhileMarked || store_.MarkedConversion;
  }
  Text ClipboardText() override { return Clipboard; }
  void ClearClipboard() override { Clipboard.clear(); }
  void SetClipboardText(const Text& text) override { Clipboard = text; }
  void SendCopyKeystroke() override {
    // With nothing selected the clipboard is left as it is, so earlier text would pass for a copy
    // unless the clipboard was emptied before the keystroke.
    if (SelectionLength > 0) Clipboard = Area.substr(SelectionStart, SelectionLength);
  }
  void SendPasteKeystroke() override {
    // Both values are taken at the moment of the paste, since the driver goes on to change the
    // clipboard, and a look afterwards would miss them.
    PastedWhileMarked = store_.MarkedConversion;
    PastedText = Clipboard;
    // The selection's start and length are not moved afterwards, so a second paste would replace
    // the same range of the new text.
    Area.replace(SelectionStart, SelectionLength, Clipboard);
  }
  void Beep() override { Beeped = true; }
  void ShowMessage(const Text& message) override { Messages.push_back(message); }

  Text Status = U"TXT mode";
  std::vector<Text> StatusHistory;
  Text MessageLine = U"Welcome";
  bool Marked = false;
  Text Box = U">";
  Text Area;
  size_t SelectionStart = 0;
  size_t SelectionLength = 0;
  Text Clipboard;
  Text PastedText;
  bool FileDialogClosed = false;
  bool Beeped = false;
  bool TextAreaSetWhileMarked = false;
  bool PastedWhileMarked = false;
  std::vector<Text> Messages;

 private:
  const Store& store_;
};

class Driver : public ::testing::Test {
 protected:
  Store store;
  // Members are built in the order they are declared, so the store has to stand above the window
  // that refers to it.
  FakeHost host{store};
};

// One conversion writes its result to four places: the caller's text, the text area, the clipboard
// and the store. The store also receives the prestring from the window's box.
TEST_F(Driver, WholeTextIsPublishedEverywhere) {
  host.Box = U"| ";
  host.Area = U"old";
  Text text = U"Hello world";
  ConvertPlainText(text, store, host);
  EXPECT_EQ(text, U"Hello world");
  EXPECT_EQ(host.Area, U"Hello world");
  EXPECT_EQ(host.Clipboard, U"Hello world");
  EXPECT_EQ(store.ConvertedText, U"Hello world");
  EXPECT_EQ(store.Prestring, U"| ");
  EXPECT_EQ(host.MessageLine, EditingHint);
  EXPECT_EQ(host.StatusHistory, (std::vector<Text>{U"Converting!", U"Converted:"}));
  EXPECT_TRUE(host.FileDialogClosed);
  EXPECT_TRUE(host.Messages.empty());
}

// The limit itself is allowed: 32700 characters pass, and 32701 in the next test do not.
TEST_F(Driver, TextOfTheMaximumLengthIsConverted) {
  Text text(32700, U'a');
  EXPECT_TRUE(ConvertPlainText(text, store, host));
  EXPECT_EQ(host.Area, Text(32700, U'a'));
  EXPECT_EQ(host.Status, U"Converted:");
  EXPECT_TRUE(host.Messages.empty());
}

// The check comes before the marked-text path, so the ticked box changes nothing here.
TEST_F(Driver, TextOneCharacterTooLongIsRefusedUntouched) {
  for (bool marked : {false, true}) {
    // Each round gets a new window but shares the store, so the empty ConvertedText at the end
    // shows that neither refusal wrote to it.
    FakeHost refusing(store);
    refusing.Marked = marked;
    refusing.Area = U"shown";
    refusing.Clipboard = U"clip";
    refusing.Status = U"Unconverted:";
    Text text(32701, U'a');
    EXPECT_FALSE(ConvertPlainText(text, store, refusing));
    EXPECT_EQ(refusing.Messages,
              (std::vector<Text>{U"Text too long: 32701 char.\r\nMax. text length: 32700 char."}));
    EXPECT_EQ(refusing.Status, U"Unconverted:");
    EXPECT_EQ(refusing.Area, U"shown");
    EXPECT_EQ(refusing.Clipboard, U"clip");
    EXPECT_EQ(refusing.MessageLine, U"Welcome");
    EXPECT_EQ(text, Text(32701, U'a'));
    EXPECT_TRUE(store.ConvertedText.empty());
  }
}

TEST_F(Driver, EmptyTextEmptiesTheTextAreaAndLeavesTheClipboard) {
  host.Area = U"old";
  host.Clipboard = U"earlier";
  Text text;
  ConvertPlainText(text, store, host);
  EXPECT_EQ(host.Area, U"");
  // An empty result is not put on the clipboard, although the text area is emptied and the
  // captions change as for other texts.
  EXPECT_EQ(host.Clipboard, U"earlier");
  EXPECT_EQ(host.Status, U"Converted:");
  EXPECT_EQ(host.MessageLine, EditingHint);
}

TEST_F(Driver, NothingMarkedBeepsAndRestoresTheClipboard) {
  host.Marked = true;
  host.Area = U"some text";
  host.Clipboard = U"earlier";
  Text text = U"from the clipboard";
  EXPECT_FALSE(ConvertPlainText(text, store, host));
  EXPECT_TRUE(host.Beeped);
  EXPECT_EQ(host.Messages, (std::vector<Text>{U"No text marked!"}));
  // The driver needs the clipboard to learn what is marked, so on failure it has to put back what
  // was there.
  EXPECT_EQ(host.Clipboard, U"earlier");
  EXPECT_EQ(host.Status, U"TXT mode");
  EXPECT_EQ(host.Area, U"some text");
  EXPECT_EQ(host.MessageLine, U"Welcome");
  EXPECT_EQ(text, U"from the clipboard");
  EXPECT_FALSE(store.MarkedConversion);
}

TEST_F(Driver, MarkedTextIsConvertedAndPastedOverTheSelection) {
  host.Marked = true;
  host.Area = U"before marked part after";
  // "before " takes 7 characters and "marked part" 11, so the selection covers exactly the words
  // between the blanks.
  host.SelectionStart = 7;
  host.SelectionLength = 11;
  host.Clipboard = U"earlier";
  Text text = U"from the clipboard";
  EXPECT_TRUE(ConvertPlainText(text, store, host));
  // The store keeps the converted part alone, while the caller's text and the clipboard end up
  // with the whole text area as it stands after the paste.
  EXPECT_EQ(store.ConvertedText, U"marked part");
  EXPECT_EQ(host.PastedText, U"marked part");
  EXPECT_EQ(text, U"before marked part after");
  EXPECT_EQ(host.Clipboard, U"before marked part after");
  EXPECT_EQ(host.Status, U"Converted:");
  EXPECT_EQ(host.MessageLine, EditingHint);
  EXPECT_FALSE(host.TextAreaSetWhileMarked);
  // MarkedConversion has to be off again before the paste keystroke is sent, and must not stay on
  // once the call returns.
  EXPECT_FALSE(host.PastedWhileMarked);
  EXPECT_FALSE(host.Beeped);
  EXPECT_FALSE(store.MarkedConversion);
}

// The marked part is a text of its own: its two lines are joined, the rest stays as it was.
TEST_F(Driver, MarkedLinesAreReflowedAlone) {
  host.Marked = true;
  host.Area = U"Keep\r\nthis\r\nand\r\nthat";
  host.SelectionStart = 12;  // "and\r\nthat"
  host.SelectionLength = 9;
  Text text = U"x";
  ConvertPlainText(text, store, host);
  // The break inside the selection becomes one blank, so 9 characters shrink to 8. The break
  // before "and" lies outside the selection and stays, although the line above it is as short.
  EXPECT_EQ(store.ConvertedText, U"and that");
  EXPECT_EQ(host.Area, U"Keep\r\nthis\r\nand that");
  EXPECT_EQ(text, U"Keep\r\nthis\r\nand that");
}

// The window's conversions run on the text as the text area holds it, its line breaks as they
// are: the reflow weighs the lines as the hex codes made them, the HTML scan reads the tags they
// made.
TEST(WindowPasses, EachReadsWhatTheHexCodesMade) {
  Store store;
  store.HexOption = "X";
  store.ShortLineOption = "S";
  store.ShowTagsOption = "y";
  store.Prestring = U">";
  const struct {
    const char* Shows;
    Text Input;
    Text Expected;
  } plain[] = {
      // The coded line is the longest before decoding, the short one after it.
      {"lines measured once decoded",
       U"one two three four\r\n=41=41=41=41=41=41=41=41=41=41\r\nend",
       U"one two three four AAAAAAAAAA\r\nend"},
      {"a lone CR is no line break to the hex codes", U"ca=\rfe\rx", U"ca=\rfe\rx"},
      {"a decoded line break is joined", U"one=0Atwo", U"one two"},
  };
  for (const auto& row : plain) {
    Text text = row.Input;
    RunPlainPasses(text, store);
    EXPECT_EQ(text, row.Expected) << row.Shows;
  }
  Text page = U"=3Cb=3Ex";
  RunHtmlPasses(page, store, CharacterNameTable());
  EXPECT_EQ(page, U"{BOLD}x");
}

}  // namespace
}  // namespace sorvane
