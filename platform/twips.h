// Window positions and sizes are laid out in twips, 1440 to the inch: 15 twips make one pixel
// at 96 dpi.
#pragma once

#include <QRect>
#include <QSize>
#include <cmath>

namespace sorvane {

inline constexpr int TwipsPerPixel = 15;

// The nearest whole pixel.
constexpr int Pixels(int twips) {
  return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Whether `length` logical pixels make a whole number of device pixels at the scale factor
// `ratio`.
inline bool IsWholeDevicePixels(int length, double ratio) {
  const double device = length * ratio;
  return std::abs(device - std::round(device)) < 1e-6;
}

// A length a whole number of device pixels is at most this much away from any other, at the
// scale factors in use (quarters and thirds).
inline constexpr int MaxWholePixelStep = 3;

// The largest size up to `size`, at most MaxWholePixelStep less, whose last row and column begin
// on a whole device pixel. A scroll area's viewport covers the frame line along the bottom and
// right edge when that line falls between device pixels; at such a size the line is drawn whole.
// At a whole-number factor the size stays as it is.
inline QSize WholePixelFrameSize(QSize size, double ratio) {
  auto whole = [ratio](int length) {
    for (int candidate = length; candidate > 1 && candidate >= length - MaxWholePixelStep;
         --candidate) {
      if (IsWholeDevicePixels(candidate - 1, ratio)) return candidate;
    }
    return length;
  };
  return QSize(whole(size.width()), whole(size.height()));
}

}  // namespace sorvane
