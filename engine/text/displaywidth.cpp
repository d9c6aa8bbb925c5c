// The display width of characters, looked up in the generated ranges.
#include "text/displaywidth.h"

#include <algorithm>

namespace sorvane {

int DisplayWidth(char32_t ch) {
  // Below the first combining mark every printable character takes one cell.
  if (ch < 0x300) return ch == 0xAD ? 0 : 1;
  const std::span<const WidthRange> ranges = DisplayWidthRanges();
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), ch,
                                   [](char32_t c, const WidthRange& r) { return c < r.First; });
  if (it == ranges.begin()) return 1;
  const WidthRange& range = *(it - 1);
  return ch <= range.Last ? range.Cells : 1;
}

std::size_t DisplayWidth(std::u32string_view text) {
  std::size_t cells = 0;
  for (const char32_t ch : text) cells += static_cast<std::size_t>(DisplayWidth(ch));
  return cells;
}

}  // namespace sorvane
