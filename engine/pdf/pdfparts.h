// What the files of the clean-up of PDF copies share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdf/pdfcopy.h"
#include "text/text.h"

namespace sorvane {

constexpr char32_t FormFeed = 0x0C;

constexpr bool IsDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

inline std::u32string_view Trimmed(std::u32string_view text) {
  while (!text.empty() && (text.front() == Blank || text.front() == Tab)) text.remove_prefix(1);
  while (!text.empty() && (text.back() == Blank || text.back() == Tab)) text.remove_suffix(1);
  return text;
}

constexpr bool IsLigature(char32_t ch) {
  return ch - U'\uFB00' <= U'\uFB06' - U'\uFB00';
}

// What a stretch of text holds that the clean-up must look at, as bits.
enum CharMarks : unsigned {
  LigatureMark = 1,
  FormFeedMark = 2,
  DigitMark = 4,
};

inline unsigned MarksOf(char32_t ch) {
  return (IsLigature(ch) ? LigatureMark : 0u) | (ch == FormFeed ? FormFeedMark : 0u) |
         (IsDigit(ch) ? DigitMark : 0u);
}

// The marks of all the characters of `text`. Blocks of characters are tested without an early
// exit, side by side, which the compiler does in vector registers: most lines hold none of these
// characters. The last block may overlap the one before.
inline unsigned MarksOf(std::u32string_view text) {
  constexpr std::size_t Block = 16;
  unsigned marks = 0;
  if (text.size() < Block) {
    for (const char32_t ch : text) marks |= MarksOf(ch);
    return marks;
  }
  unsigned lanes[Block] = {};
  const auto testBlock = [&lanes, &text](std::size_t from) {
    for (std::size_t each = 0; each < Block; ++each) lanes[each] |= MarksOf(text[from + each]);
  };
  for (std::size_t k = 0; text.size() - k >= Block; k += Block) testBlock(k);
  if (text.size() % Block != 0) testBlock(text.size() - Block);
  for (const unsigned lane : lanes) marks |= lane;
  return marks;
}

// Ligatures and form feeds (ligatures.cpp).

// Appends `text` to `to`, each ligature as its letters.
void AppendWithLetters(Text& to, std::u32string_view text);

// Page-number lines (pagenumbers.cpp).

// The digits at the start of `text`, read off: their value, or none.
bool ReadDigits(std::u32string_view& text, std::uint64_t& value);

enum class PageNumber { None, Arabic, Roman };

// Whether `line` (trimmed) holds only a page number: "12", "- 12 -", "Page 12", "12 / 40",
// "Page 12 of 40", or a Roman numeral in any of these forms.
PageNumber ReadPageNumber(std::u32string_view line, std::uint64_t& value);

}  // namespace sorvane
