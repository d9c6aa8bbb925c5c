// Window positions and sizes are laid out in twips, 1440 to the inch: 15 twips make one pixel
// at 96 dpi.
#pragma once

#include <QRect>

namespace sorvane {

inline constexpr int TwipsPerPixel = 15;

// The nearest whole pixel.
constexpr int Pixels(int twips) {
  return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

}  // namespace sorvane
