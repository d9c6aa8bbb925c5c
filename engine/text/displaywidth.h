// How many cells of a monospaced display a character takes: two for the wide and fullwidth
// characters of East Asian scripts, none for combining marks and format characters, one for
// every other character. Shared by everything that lines text up in columns or wraps it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace sorvane {

// Characters First to Last (inclusive) take Cells display cells.
struct WidthRange {
  char32_t First;
  char32_t Last;
  int Cells;
};

// The characters that do not take one cell, sorted by First (generated from the Unicode data).
std::span<const WidthRange> DisplayWidthRanges();

// The cells that `ch` takes: 0, 1 or 2.
int DisplayWidth(char32_t ch);

// The cells that `text` takes, the sum over its characters.
std::size_t DisplayWidth(std::u32string_view text);

}  // namespace sorvane
