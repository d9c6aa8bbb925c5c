// Conversion of text between QString and the engine's character model.
#include "qttext.h"

#include <QChar>

namespace sorvane {

QString PlainQString(const Text& text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Unlike QString::toUcs4, a lone surrogate is kept as it is: a file name holds each byte that
// is not UTF-8 as one (U+DC80 to U+DCFF), and QString::fromUcs4 gives it back unchanged.
Text PlainText(const QString& text) {
  Text result;
  result.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      result.push_back(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else {
      result.push_back(unit);
    }
  }
  return result;
}

QString ToQString(const Text& text) {
  return PlainQString(CrLfToLf(text));
}

Text ToText(const QString& text) {
  return LfToCrLf(PlainText(text));
}

}  // namespace sorvane
