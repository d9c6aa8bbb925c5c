// Reading and writing text files for the file dialog. Files are read whole, decoded (by their
// byte-order mark, in HTML mode by the charset the page declares, else as UTF-8) and given CR LF
// breaks before they are converted; the text area is written as it stands, encoded as UTF-8,
// its line breaks in the style of the file it replaces (LF for a new file), and never at the
// cost of the old file. Names keep their bytes all the way to the system
// call.
#include "fileio.h"

#include <QByteArray>
#include <QString>

#include "filesystem.h"
#include "linebreaks/linebreaks.h"
#include "platform.h"
#include "program/store.h"
#include "qttext.h"
#include "textfile.h"

namespace sorvane {
namespace {

const QString NoFileNameMessage = QStringLiteral("No file name selected");
const QString IllegalNameMessage = QStringLiteral("Illegal file or path name!");
const QString OverwriteQuestion = QStringLiteral("File exists. Do you want to overwrite?");
const Text ConvertedCaption = U"Converted";

// Why a file was not opened: too long, or not to be read at all.
QString RefusalMessage(const TextFileRead& file, int maxLength) {
  if (file.Result != TextFileRead::Outcome::TooLong) return IllegalNameMessage;
  return SizeLimitMessage(QStringLiteral("File too long: "), file.Size, QStringLiteral("character"),
                          maxLength);
}

}  // namespace

Text FullFileNameFor(const Text& directory, const Text& name) {
  if (!name.empty() && name.front() == U'/') return name;
  Text path = directory;
  // The root "/" and "a.txt" give "/a.txt", not "//a.txt".
  if (!path.empty() && path.back() == U'/') path.pop_back();
  return path + U'/' + name;
}

bool OpenOrSaveFile(FileDialogHost& host, const Text& directory, const Text& name) {
  Store& store = host.SharedStore();
  if (name.empty()) {
    host.SharedPlatform().ShowMessage(NoFileNameMessage);
    return false;
  }
  store.FullFileName = FullFileNameFor(directory, name);
  store.LastDirectory = directory;
  return store.SaveMode ? SaveTextFile(host, store.FullFileName)
                        : LoadTextFile(host, store.FullFileName);
}

bool SaveTextFile(FileDialogHost& host, const Text& fileName) {
  Platform& platform = host.SharedPlatform();
  const SaveTarget target = FindSaveTarget(PlainQString(fileName));
  if (target.How == SaveTarget::Way::Refused) {
    platform.ShowMessage(IllegalNameMessage);
    return false;
  }
  if (target.Exists && !platform.AskYesNo(OverwriteQuestion)) {
    host.SetStatusLabel(ConvertedCaption);
    return true;
  }
  // LF breaks, the system's own, unless the file replaced had CR LF: a file keeps its style.
  const Text text = host.TextAreaText();
  const std::string bytes = EncodeUtf8(target.CrLfBreaks ? text : CrLfToLf(text));
  if (!WriteSaveTarget(target, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
    platform.ShowMessage(IllegalNameMessage);
    return false;
  }
  host.SetStatusLabel(ConvertedCaption);
  return true;
}

bool LoadTextFile(FileDialogHost& host, const Text& fileName) {
  Store& store = host.SharedStore();
  Platform& platform = host.SharedPlatform();
  const int maxLength = store.MaxTextLength;

  // The mode the window is in decides whether a charset the page declares counts.
  const ByteDecoding decoding{{}, store.IsHtmlMode()};
  const TextFileRead file = ReadTextFile(PlainQString(fileName), maxLength, decoding,
                                         [&] { host.FileMeasured(fileName); });
  if (file.Result != TextFileRead::Outcome::Read) {
    platform.ShowMessage(RefusalMessage(file, maxLength));
    return false;
  }
  store.WorkText = file.Content;
  store.TextConverted = true;
  store.UnconvertedText = store.WorkText;

  const LineBreakReport report =
      NormaliseLineBreaks(store.WorkText, static_cast<size_t>(maxLength));
  for (const Text& notice : LineBreakNotices(report, store.DocMode)) {
    platform.ShowMessage(ToQString(notice));
  }
  if (report.TooLong) {
    platform.ShowMessage(SizeLimitMessage(QStringLiteral("Converted PC-file too long: > "),
                                          file.Size, QStringLiteral("characters"), maxLength));
    // Nothing is converted: the shared texts keep the file as it was read.
    store.WorkText = store.UnconvertedText;
    host.SetStatusLabel(ConvertedCaption);
    return false;
  }
  store.UnconvertedText = store.WorkText;
  host.ConvertWorkText();
  host.SetStatusLabel(ConvertedCaption);
  return true;
}

}  // namespace sorvane
