// What the files of the wrapping pass share.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"
#include "wrap/wrap.h"

namespace sorvane {

inline bool IsLeadWhite(char32_t ch) {
  return ch == Blank || ch == Tab;
}

// The column behind `text` put at `column`.
inline std::size_t Advance(std::size_t column, std::u32string_view text) {
  for (const char32_t ch : text) column += CellsAt(ch, column);
  return column;
}

}  // namespace sorvane
