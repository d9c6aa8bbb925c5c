// Start-up of the main window and the command line: the defaults, a file to load, the option
// letters that preset the menus, a prestring, the greeting, and the quiet run's conversion.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <filesystem>
#include <system_error>

#include "fileio.h"
#include "platform.h"
#include "program/driver.h"
#include "program/filenames.h"
#include "qttext.h"
#include "showfile.h"
#include "textfile.h"

namespace sorvane {

void ShowFile::StartUp(const CommandLineText& commandLine) {
  commandLine_ = commandLine;
  ShowTags->setVisible(false);
  BrowserLayout->setVisible(false);
  store_.TextConverted = false;
  store_.PrestringMode = "L";
  store_.CapMode = "L";
  store_.NumberMode = "L";
  store_.MaxTextLength = DefaultMaxTextLength;
  store_.DefaultPrestring = PrestringBox();
  ApplyCommandLine();
  Label1->setText(QStringLiteral(
      "Welcome to Sorvane. Your friend when working with text files, e-mail, HTML files, etc."));
  if (store_.QuietMode) return;
  CheckMonospaceFont();
}

// The quiet run converts the clipboard's text as plain text, whatever the mode letters say; in
// HTML mode a page that the clipboard offers is converted as HTML instead. Either way the
// result is left in ConvertedText for the clipboard.
ShowFile::QuietOutcome ShowFile::ConvertClipboardQuietly() {
  std::optional<Text> page;
  if (store_.IsHtmlMode() && !ReadClipboardPage(page)) return QuietOutcome::NoAnswer;
  if (page) {
    store_.WorkText = std::move(*page);
    store_.UnconvertedText = store_.WorkText;
    RunHtmlConversion(store_.WorkText, store_);
    store_.ConvertedText = store_.WorkText;
    return QuietOutcome::Converted;
  }
  if (!ReadClipboardText(store_.WorkText)) return QuietOutcome::NoAnswer;
  if (store_.WorkText.empty()) {
    platform_.ShowMessage(QStringLiteral("No text to convert!"));
    return QuietOutcome::NoText;
  }
  return ConvertPlainText(store_.WorkText, store_, *this) ? QuietOutcome::Converted
                                                          : QuietOutcome::Refused;
}

void ShowFile::ApplyCommandLine() {
  store_.CommandOptions = commandLine_.Line;
  if (store_.CommandOptions.empty()) return;
  const CommandLine parsed = ParseCommandLine(commandLine_);
  if (parsed.HasPrestring) {
    store_.DefaultPrestring = parsed.Prestring;
    store_.Prestring = parsed.Prestring;
    Text2->setText(PlainQString(parsed.Prestring));
  } else {
    store_.DefaultPrestring = U">";
  }
  if (parsed.HasOptions) {
    store_.CommandOptions = parsed.OptionText;
    ToDefaults->setText(QStringLiteral("Reset to Your &Defaults"));
  } else {
    store_.CommandOptions.clear();
  }
  const OptionLetters letters = ReadOptionLetters(parsed.OptionText);
  // The file is read in the mode the window takes with these letters: a page named with "/h"
  // is read in the charset it declares.
  if (!parsed.FileName.empty()) LoadNamedFile(parsed.FileName, letters.Html || store_.IsHtmlMode());

  ApplyOptionLetters(letters, store_);
  ShowOptionLetters(letters);
}

// The check marks, captions and layout that go with the letters; the settings are the letters'
// own, set above.
void ShowFile::ShowOptionLetters(const OptionLetters& letters) {
  if (letters.Hex) ConHex->setChecked(true);
  if (letters.Wrap) WrapLines->setChecked(true);
  WrapLines->setText(WrapCaption(store_.WrapWidth));
  if (letters.Html) {
    ShowModeLayout(true, OpenCaption::Plain, IndentItem::StaysShown);
    if (letters.ShowTags) ShowTags->setChecked(true);
    if (letters.BrowserLayout) BrowserLayout->setChecked(true);
    return;
  }
  if (!letters.PrestringMode.empty()) MarkPrestringMode(letters.PrestringMode);
  if (!letters.CapMode.empty()) MarkCapMode(letters.CapMode);
  if (!letters.NumberMode.empty()) MarkNumberMode(letters.NumberMode);
  if (letters.ShortLine) short_->setChecked(true);
  if (letters.Indent) KeepTABs->setChecked(true);
  if (letters.WholeMails) WholeMails->setChecked(true);
  if (letters.PdfCopy) PdfCopy->setChecked(true);
}

// The named file is taken in as it is: decoded, but neither normalised nor shown. A file that
// cannot be read for any reason (a read error too) counts as one that cannot be found. The name
// keeps its bytes for the system call; the message shows each that is not UTF-8 as U+FFFD, and
// each control character as "?".
void ShowFile::LoadNamedFile(const Text& fileName, bool page) {
  const int maxLength = store_.MaxTextLength;
  const TextFileRead file = ReadTextFile(PlainQString(fileName), maxLength, ByteDecoding{{}, page});
  if (file.Result == TextFileRead::Outcome::TooLong) {
    platform_.ShowMessage(SizeLimitMessage(QStringLiteral("File too long: "), file.Size,
                                           QStringLiteral("characters"), maxLength));
  } else if (file.Result != TextFileRead::Outcome::Read) {
    ShowMessage(U"Can't find " + FileNameInMessage(fileName) + U". Check file name and path.");
  } else {
    store_.WorkText = file.Content;
    store_.UnconvertedText = store_.WorkText;
    store_.TextConverted = true;
  }
}

void ShowFile::OpenFileAtStart(const Text& fileName) {
  if (NamesHtmlPage(fileName) && store_.DocMode != "H") HTML_Click();
  store_.SaveMode = false;
  std::error_code error;
  std::filesystem::path path(FileNameBytes(fileName));
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (!error) path = absolute;
  OpenOrSaveFile(*this, FileNameFromBytes(path.parent_path().native()),
                 FileNameFromBytes(path.filename().native()));
}

}  // namespace sorvane
