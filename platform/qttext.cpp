// Conversion of text between QString and the engine's character model.
#include "qttext.h"

#include <QList>

namespace sorvane {

QString PlainQString(const Text& text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

Text PlainText(const QString& text) {
  const QList<uint> ucs4 = text.toUcs4();
  return Text(ucs4.begin(), ucs4.end());
}

QString ToQString(const Text& text) {
  return PlainQString(CrLfToLf(text));
}

Text ToText(const QString& text) {
  return LfToCrLf(PlainText(text));
}

}  // namespace sorvane
