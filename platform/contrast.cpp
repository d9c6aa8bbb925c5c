// Text colours checked and adjusted against their background, so that a text whose colour the
// layout fixes stays readable under any palette.
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Mixing in steps of this share finds a readable colour close to the one asked for.
constexpr int MixSteps = 40;

// Below this luminance a background counts as dark: the two extremes have the same contrast to
// it there.
constexpr double DarkBelow = 0.179;

QColor Mix(const QColor& colour, const QColor& other, double share) {
  auto channel = [share](double from, double to) { return from + (to - from) * share; };
  return QColor::fromRgbF(static_cast<float>(channel(colour.redF(), other.redF())),
                          static_cast<float>(channel(colour.greenF(), other.greenF())),
                          static_cast<float>(channel(colour.blueF(), other.blueF())));
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsDark(const QColor& background) {
  return RelativeLuminance(background) < DarkBelow;
}

QColor KeepContrast(const QColor& colour, const QColor& background, double ratio) {
  const QColor extreme = IsDark(background) ? QColor(Qt::white) : QColor(Qt::black);
  if (ContrastRatio(colour, background) >= ratio) return colour;
  for (int step = 1; step < MixSteps; ++step) {
    const QColor mixed = Mix(colour, extreme, static_cast<double>(step) / MixSteps);
    if (ContrastRatio(mixed, background) >= ratio) return mixed;
  }
  return extreme;
}

}  // namespace sorvane
