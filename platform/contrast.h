// The contrast between a text colour and its background as the Web Content Accessibility
// Guidelines measure it: the ratio of the two relative luminances, from 1:1 (the same colour) to
// 21:1 (black on white).
#pragma once

#include <QColor>

namespace sorvane {

// 0 for black, 1 for white; the sRGB channels linearised and weighted by the eye's sensitivity.
double RelativeLuminance(const QColor& colour);

double ContrastRatio(const QColor& first, const QColor& second);

// Whether light text reads better on `background` than dark text.
bool IsDark(const QColor& background);

// `colour` itself when it keeps at least `ratio` to `background`; otherwise the first mix of it
// with white (on a dark background) or black (on a light one) that does.
QColor KeepContrast(const QColor& colour, const QColor& background, double ratio);

}  // namespace sorvane
