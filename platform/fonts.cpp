// The fonts the windows ask for by name, and what stands for them on this desktop.
#include "fonts.h"

#include <QStringList>

namespace sorvane {

// The two font names stand for the metric-compatible Liberation fonts where they are installed,
// else for the DejaVu fonts that the package depends on.
void InstallFontSubstitutes() {
  QFont::insertSubstitutions(ProportionalFont,
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(
      MonospacedFont, {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont LayoutFont() {
  QFont font(ProportionalFont);
  font.setPointSizeF(LayoutFontSize);
  return font;
}

QFont BoldFont(double points) {
  QFont font(ProportionalFont);
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

}  // namespace sorvane
