// The commands of the main window: converting the clipboard, restoring, copying and starting
// anew, the "Marked text only" switch, the text area's mirror on the clipboard, and the option
// commands that change a setting and convert the unconverted text again.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "bytes/decoding.h"
#include "help.h"
#include "platform.h"
#include "program/driver.h"
#include "qttext.h"
#include "showfile.h"

namespace sorvane {

namespace {

const QString MarkedTextHint =
    QStringLiteral("See help for tips about how to use 'Marked text only'");

// One item of a three-way group: its setting code and the caption it gives the group's head.
struct GroupChoice {
  const char* Mode;
  QAction* Item;
  QString HeadCaption;
};

// Checks the item of `mode` and unchecks the others; the head takes that item's caption.
void Select(QMenu* head, std::initializer_list<GroupChoice> choices, const std::string& mode) {
  for (const GroupChoice& choice : choices) {
    const bool chosen = mode == choice.Mode;
    choice.Item->setChecked(chosen);
    if (chosen) head->setTitle(choice.HeadCaption);
  }
}

// The status label's caption for a mode.
QString ModeCaption(bool html) {
  return html ? QStringLiteral("HTML mode") : QStringLiteral("TXT mode");
}

}  // namespace

void ShowFile::ConvertWorkText() {
  SettleClipboard();
  ConvertInMode();
}

void ShowFile::ConvertInMode() {
  if (store_.IsHtmlMode()) {
    ConvertHtmlText(store_.WorkText, store_, *this);
  } else {
    ConvertPlainText(store_.WorkText, store_, *this);
  }
}

void ShowFile::ShowModeInStatusLabel() {
  Label2->setText(ModeCaption(store_.IsHtmlMode()));
}

// Clipboard and text commands

void ShowFile::ShowClipboardNoAnswer() {
  platform_.ShowMessage(QStringLiteral("The program that holds the clipboard does not answer."));
}

bool ShowFile::ReadClipboardText(Text& text) {
  const Platform::TextRead read = platform_.ClipboardText();
  if (!read.Answered) {
    ShowClipboardNoAnswer();
    return false;
  }
  text = ToText(read.Text);
  return true;
}

bool ShowFile::ReadClipboardPage(std::optional<Text>& page) {
  page.reset();
  const Platform::HtmlRead read = platform_.ClipboardHtml();
  if (!read.Answered) {
    ShowClipboardNoAnswer();
    return false;
  }
  if (!read.Html) return true;
  const std::string_view bytes(read.Html->constData(), static_cast<size_t>(read.Html->size()));
  Text text = LfToCrLf(DecodeFileBytes(bytes, ByteDecoding{{}, true}).Content);
  if (!text.empty()) page = std::move(text);
  return true;
}

void ShowFile::ConvertClipboard(const QString& noTextMessage, ModeFirst modeFirst) {
  SettleClipboard();
  // In HTML mode a page that the clipboard offers beside (or instead of) its text is converted.
  // A clipboard whose owner does not answer stops the command as an empty one does, with its
  // own message.
  std::optional<Text> page;
  const bool answered = (!store_.IsHtmlMode() || ReadClipboardPage(page)) &&
                        (page.has_value() || ReadClipboardText(store_.WorkText));
  if (page) store_.WorkText = *page;
  if (!answered) {
    store_.WorkText.clear();
    return;
  }
  if (store_.WorkText.empty()) {
    platform_.ShowMessage(noTextMessage);
    return;
  }
  if (modeFirst == ModeFirst::Shown) ShowModeInStatusLabel();
  // The HTML conversion keeps the unconverted text itself.
  if (!store_.IsHtmlMode()) {
    store_.TextConverted = true;
    store_.UnconvertedText = store_.WorkText;
  } else if (page) {
    // The clipboard is left with the converted text only: "Restore unconverted" is then the one
    // way back to the page's source.
    store_.TextConverted = true;
  }
  ConvertInMode();
}

void ShowFile::Command3_Click() {
  ConvertClipboard(QStringLiteral("No text in Clipboard!"), ModeFirst::Shown);
}

// With "Marked text only" the plain-text conversion takes the marked text instead.
void ShowFile::PasteAsAll_Click() {
  ConvertClipboard(QStringLiteral("No text to convert!"), ModeFirst::NotShown);
}

void ShowFile::ShowClip_Click() {
  SettleClipboard();
  if (store_.TextConverted) {
    store_.WorkText = store_.UnconvertedText;
    SetTextArea(store_.WorkText);
    ClearClipboard();
    SetClipboardText(store_.UnconvertedText);
    Label2->setText(QStringLiteral("Unconverted:"));
  } else {
    // An owner of the clipboard that does not answer leaves everything as it is.
    Text clipboard;
    if (!ReadClipboardText(clipboard)) return;
    store_.WorkText = std::move(clipboard);
    store_.UnconvertedText = store_.WorkText;
    SetTextArea(store_.WorkText);
  }
}

void ShowFile::CopyToClip_Click() {
  // The whole text goes to the clipboard now: a hold ends, and nothing is left to follow.
  clipboardHeld_ = false;
  clipboardPause_->stop();
  clipboardStale_ = false;
  store_.WorkText = TextArea();
  store_.UnconvertedText = store_.WorkText;
  ClearClipboard();
  if (!store_.WorkText.empty()) SetClipboardText(store_.WorkText);
}

void ShowFile::new_Click() {
  store_.TextConverted = false;
  Check1->setChecked(false);
  store_.WorkText.clear();
  store_.UnconvertedText.clear();
  Text1->clear();
  ShowModeInStatusLabel();
  Label1->clear();
}

void ShowFile::Check1_Click(bool ticked) {
  if (ticked) {
    Command3->hide();
    Label3->show();
    PasteAsAll->setText(QStringLiteral("Convert marked text"));
    SavedStatusText = Label1->text();
    Label1->setText(MarkedTextHint);
  } else {
    Label3->hide();
    Command3->show();
    PasteAsAll->setText(QStringLiteral("Convert Clipboard"));
    Label1->setText(SavedStatusText);
  }
}

// Every change of the text area reaches the clipboard, except while a marked part is being
// converted and while a cut or copy holds it; a user's changes once the typing pauses, the
// program's own at once. An emptied text area leaves the clipboard alone. The clipboard reports
// no errors.
void ShowFile::Text1_Change() {
  if (store_.MarkedConversion || LeavesClipboardAlone()) return;
  clipboardStale_ = true;
  if (clipboardHeld_) return;
  if (programChange_) {
    MirrorTextArea();
  } else {
    clipboardPause_->start();
  }
}

// The cut or copied text stays on the clipboard: a change that was waiting does not follow it.
void ShowFile::HoldClipboard() {
  if (programChange_) return;
  clipboardPause_->stop();
  clipboardHeld_ = true;
}

// The held text has been pasted: the text area is mirrored again, once the user pauses.
void ShowFile::EndHoldAfterPaste() {
  if (programChange_ || !clipboardHeld_) return;
  clipboardHeld_ = false;
  if (clipboardStale_) clipboardPause_->start();
}

void ShowFile::MirrorTextArea() {
  clipboardPause_->stop();
  if (clipboardHeld_ || !clipboardStale_) return;
  clipboardStale_ = false;
  if (Text1->document()->isEmpty()) return;
  platform_.SetClipboardText(Text1->toPlainText());
}

void ShowFile::SettleClipboard() {
  if (!clipboardHeld_) {
    MirrorTextArea();
    return;
  }
  clipboardHeld_ = false;
  clipboardPause_->stop();
}

// A new prestring converts again when it occurs in the converted text.
void ShowFile::Text2_Change() {
  if (Check1->isChecked()) return;
  const Text box = PrestringBox();
  if (store_.UnconvertedText.empty() || box.empty()) return;
  if (store_.WorkText.find(box) == Text::npos) return;
  SettleClipboard();
  store_.WorkText = store_.UnconvertedText;
  ConvertPlainText(store_.WorkText, store_, *this);
}

void ShowFile::SeeHelp_Click() {
  StartHelpViewer(platform_, store_.DataDirectories);
}

// Option commands

void ShowFile::ConvertAgainPlain() {
  if (store_.UnconvertedText.empty()) return;
  SettleClipboard();
  store_.WorkText = store_.UnconvertedText;
  ConvertPlainText(store_.WorkText, store_, *this);
}

void ShowFile::ConvertAgainByMode() {
  if (store_.UnconvertedText.empty()) return;
  SettleClipboard();
  store_.WorkText = store_.UnconvertedText;
  ConvertInMode();
}

void ShowFile::ConvertAgainHtml() {
  SettleClipboard();
  store_.WorkText = store_.UnconvertedText;
  ConvertHtmlText(store_.WorkText, store_, *this);
}

void ShowFile::SelectPrestringMode(const std::string& mode) {
  store_.PrestringMode = mode;
  MarkPrestringMode(mode);
}

void ShowFile::SelectCapMode(const std::string& mode) {
  store_.CapMode = mode;
  MarkCapMode(mode);
}

void ShowFile::SelectNumberMode(const std::string& mode) {
  store_.NumberMode = mode;
  MarkNumberMode(mode);
}

void ShowFile::MarkPrestringMode(const std::string& mode) {
  Select(PreHead,
         {{"K", KeepPre, QStringLiteral("&Prestrings:            Keep all")},
          {"L", RemInt, QStringLiteral("&Prestrings:            Leave 1st")},
          {"R", RemAll, QStringLiteral("&Prestrings:            Remove all")}},
         mode);
}

void ShowFile::MarkCapMode(const std::string& mode) {
  Select(CapHead,
         {{"K", NLatCaps, QStringLiteral("&CAP at line start: Keep NL before")},
          {"L", CapNLAfter, QStringLiteral("&CAP at line start: Leave NL after .:?!")},
          {"R", NoCapNL, QStringLiteral("&CAP at line start: Remove NL before")}},
         mode);
}

void ShowFile::MarkNumberMode(const std::string& mode) {
  Select(NrStart,
         {{"K", NrKeep, QStringLiteral("&No.   at line start: Keep NL before")},
          {"L", NrAfter, QStringLiteral("&No. at line start: Leave NL after .:?!")},
          {"R", NrRem, QStringLiteral("&No.   at line start: Remove NL before")}},
         mode);
}

void ShowFile::KeepPre_Click() {
  SelectPrestringMode("K");
  ConvertAgainPlain();
}

void ShowFile::RemInt_Click() {
  SelectPrestringMode("L");
  ConvertAgainPlain();
}

void ShowFile::RemAll_Click() {
  SelectPrestringMode("R");
  ConvertAgainPlain();
}

void ShowFile::NLatCaps_Click() {
  SelectCapMode("K");
  ConvertAgainPlain();
}

void ShowFile::CapNLAfter_Click() {
  SelectCapMode("L");
  ConvertAgainPlain();
}

void ShowFile::NoCapNL_Click() {
  SelectCapMode("R");
  ConvertAgainPlain();
}

void ShowFile::NrKeep_Click() {
  SelectNumberMode("K");
  ConvertAgainPlain();
}

void ShowFile::NrAfter_Click() {
  SelectNumberMode("L");
  ConvertAgainPlain();
}

void ShowFile::NrRem_Click() {
  SelectNumberMode("R");
  ConvertAgainPlain();
}

void ShowFile::short_Click() {
  const bool on = !short_->isChecked();
  store_.ShortLineOption = on ? "S" : "";
  short_->setChecked(on);
  ConvertAgainPlain();
}

void ShowFile::KeepTABs_Click() {
  const bool on = !KeepTABs->isChecked();
  store_.IndentOption = on ? "I" : "";
  KeepTABs->setChecked(on);
  ConvertAgainPlain();
}

QString ShowFile::WrapCaption(int width) {
  return QStringLiteral("&Wrap lines at ") + QString::number(width);
}

// Both modes wrap, so the text is converted again in the mode it is in.
void ShowFile::WrapLines_Click() {
  const bool on = !WrapLines->isChecked();
  store_.WrapOption = on ? "W" : "";
  WrapLines->setChecked(on);
  ConvertAgainByMode();
}

void ShowFile::ConHex_Click() {
  const bool on = !ConHex->isChecked();
  store_.HexOption = on ? "X" : "";
  ConHex->setChecked(on);
  ConvertAgainByMode();
}

void ShowFile::WholeMails_Click() {
  const bool on = !WholeMails->isChecked();
  store_.MailOption = on ? "M" : "";
  WholeMails->setChecked(on);
  ConvertAgainPlain();
}

void ShowFile::PdfCopy_Click() {
  const bool on = !PdfCopy->isChecked();
  store_.PdfOption = on ? "F" : "";
  PdfCopy->setChecked(on);
  ConvertAgainPlain();
}

void ShowFile::ShowTags_Click() {
  const bool on = !ShowTags->isChecked();
  store_.ShowTagsOption = on ? "y" : "n";
  ShowTags->setChecked(on);
  ConvertAgainHtml();
}

void ShowFile::BrowserLayout_Click() {
  const bool on = !BrowserLayout->isChecked();
  store_.BrowserLayoutOption = on ? "L" : "";
  BrowserLayout->setChecked(on);
  ConvertAgainHtml();
}

void ShowFile::ShowModeLayout(bool html, OpenCaption openCaption, IndentItem indentItem) {
  HTML->setChecked(html);
  const QString open = html ? QStringLiteral("Open .HTM file") : QStringLiteral("Open .TXT file");
  OpenFile->setText(openCaption == OpenCaption::WithAccessLetter ? QLatin1Char('&') + open : open);
  for (QAction* item : {PreHead->menuAction(), CapHead->menuAction(), NrStart->menuAction(), short_,
                        WholeMails, PdfCopy}) {
    item->setVisible(!html);
  }
  if (indentItem == IndentItem::FollowsMode) KeepTABs->setVisible(!html);
  for (QWidget* control : std::initializer_list<QWidget*>{Check1, Label5, Text2}) {
    control->setVisible(!html);
  }
  ShowTags->setVisible(html);
  BrowserLayout->setVisible(html);
  Label2->setText(ModeCaption(html));
}

// The text area, the shared texts, "Marked text only" and the format tags' check mark stay as
// they are; the next conversion uses the new mode.
void ShowFile::HTML_Click() {
  const bool toHtml = !HTML->isChecked();
  store_.DocMode = toHtml ? "H" : "";
  ShowModeLayout(toHtml, OpenCaption::WithAccessLetter, IndentItem::FollowsMode);
}

// Every option back to its default, then the start-up command line's options, prestring and
// file again when it had options. Nothing is converted here.
void ShowFile::ToDefaults_Click() {
  SelectPrestringMode("L");
  PreHead->setTitle(QStringLiteral("&Prestrings:          Keep first"));
  SelectCapMode("L");
  SelectNumberMode("L");
  NrStart->setTitle(QStringLiteral("&No.   at line start: Keep NL after .:?!"));
  store_.ShortLineOption = "";
  short_->setChecked(false);
  store_.IndentOption = "";
  KeepTABs->setChecked(false);
  store_.HexOption = "";
  ConHex->setChecked(false);
  store_.MailOption = "";
  WholeMails->setChecked(false);
  store_.PdfOption = "";
  PdfCopy->setChecked(false);
  store_.WrapOption = "";
  WrapLines->setChecked(false);
  store_.DocMode = "";
  ShowModeLayout(false, OpenCaption::Plain, IndentItem::FollowsMode);
  ShowTags->setChecked(false);
  store_.ShowTagsOption = "n";
  BrowserLayout->setChecked(false);
  store_.BrowserLayoutOption = "";
  store_.Prestring = store_.DefaultPrestring;
  Text2->setText(PlainQString(store_.DefaultPrestring));
  if (!store_.CommandOptions.empty()) ApplyCommandLine();
}

}  // namespace sorvane
