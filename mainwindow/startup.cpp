// Start-up of the main window and the command line: the defaults, a file to load, the option
// letters that preset the menus, a prestring, the greeting, and the quiet run's conversion.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <string_view>

#include "driver.h"
#include "platform.h"
#include "qttext.h"
#include "showfile.h"

namespace sorvane {

void ShowFile::StartUp(const CommandLineText& commandLine) {
  commandLine_ = commandLine;
  ShowTags->setVisible(false);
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

// The quiet run always converts as plain text, whatever the mode letters say.
bool ShowFile::ConvertClipboardQuietly() {
  store_.WorkText = ClipboardText();
  return ConvertPlainText(store_.WorkText, store_, *this);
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
  if (!parsed.FileName.empty()) LoadNamedFile(parsed.FileName);

  const OptionLetters letters = ReadOptionLetters(parsed.OptionText);
  ApplyOptionLetters(letters, store_);
  store_.QuietMode = letters.Quiet;
  if (letters.Hex) {
    store_.HexOption = "X";
    ConHex->setChecked(true);
  }
  ApplyModeLetters(letters);
}

// The letters' check marks, captions and layout; the settings are the letters' own.
void ShowFile::ApplyModeLetters(const OptionLetters& letters) {
  if (letters.Html) {
    store_.DocMode = "H";
    HTML->setChecked(true);
    OpenFile->setText(QStringLiteral("Open .HTM file"));
    for (QAction* item :
         {PreHead->menuAction(), CapHead->menuAction(), NrStart->menuAction(), short_}) {
      item->setVisible(false);
    }
    Check1->hide();
    Label5->hide();
    Text2->hide();
    ShowTags->setVisible(true);
    Label2->setText(QStringLiteral("HTML mode"));
    if (letters.ShowTags) {
      ShowTags->setChecked(true);
      store_.ShowTagsOption = "y";
    }
    return;
  }
  if (!letters.PrestringMode.empty()) SelectPrestringMode(letters.PrestringMode);
  if (!letters.CapMode.empty()) SelectCapMode(letters.CapMode);
  if (!letters.NumberMode.empty()) SelectNumberMode(letters.NumberMode);
  if (letters.ShortLine) {
    store_.ShortLineOption = "S";
    short_->setChecked(true);
  }
  if (letters.Indent) {
    store_.IndentOption = "I";
    KeepTABs->setChecked(true);
  }
}

// The named file is taken in as it is: decoded, but neither normalised nor shown.
void ShowFile::LoadNamedFile(const Text& fileName) {
  const QString path = PlainQString(fileName);
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    ShowMessage(U"Can't find " + fileName + U". Check file name and path.");
    return;
  }
  const qint64 maxLength = store_.MaxTextLength;
  // One byte more than allowed is enough to know the file is too long.
  const QByteArray bytes = file.read(maxLength + 1);
  if (bytes.size() > maxLength) {
    const qint64 length = std::max<qint64>(file.size(), bytes.size());
    ShowMessage(U"File too long: " + DecimalText(length) + U"characters. Max. " +
                DecimalText(maxLength) + U" characters.");
    return;
  }
  store_.WorkText = DecodeBytes(std::string_view(bytes.constData(), bytes.size()));
  store_.UnconvertedText = store_.WorkText;
  store_.TextConverted = true;
}

}  // namespace sorvane
