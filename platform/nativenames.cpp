// File names between Qt and the system: the engine's file-name text keeps the bytes, and
// QStrings carry that text unchanged.
#include "nativenames.h"

#include <algorithm>

#include "program/filenames.h"
#include "qttext.h"

namespace sorvane {

QByteArray NativeFileName(const QString& name) {
  const std::string bytes = FileNameBytes(PlainText(name));
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FileNameFromNative(std::string_view bytes) {
  return PlainQString(FileNameFromBytes(bytes));
}

QString ShownFileName(const QString& name) {
  return PlainQString(ShownFileName(PlainText(name)));
}

QString WithKeptBytes(const QString& box, const QString& kept) {
  constexpr char32_t Replacement = 0xFFFD;
  const Text keptName = PlainText(kept);
  Text shownAsReplacement;  // what each U+FFFD that `kept` shows stands for, in order
  for (const char32_t ch : keptName) {
    if (ch == Replacement || IsKeptByte(ch)) shownAsReplacement.push_back(ch);
  }
  Text name = PlainText(box);
  const auto replacements = static_cast<size_t>(std::count(name.begin(), name.end(), Replacement));
  if (replacements != shownAsReplacement.size()) return box;
  size_t next = 0;
  for (char32_t& ch : name) {
    if (ch == Replacement) ch = shownAsReplacement[next++];
  }
  return PlainQString(name);
}

}  // namespace sorvane
