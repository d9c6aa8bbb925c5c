// The fonts the windows ask for by name, and what stands for them on this desktop.
#include "fonts.h"

namespace sorvane {

void InstallFontSubstitutes() {
  QFont::insertSubstitution(ProportionalFont, QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(MonospacedFont, QStringLiteral("Liberation Mono"));
}

QFont BoldFont(double points) {
  QFont font(ProportionalFont);
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

}  // namespace sorvane
