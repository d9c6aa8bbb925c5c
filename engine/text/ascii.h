// Small tests and conversions of ASCII characters and UTF-8 lead bytes, for the places that read
// names, labels and bytes (charset labels, tag and parameter names, file names).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// The lower-case form of an ASCII capital; every other character as it is.
constexpr char32_t AsciiLower(char32_t ch) {
  return ch >= U'A' && ch <= U'Z' ? ch + 32 : ch;
}
constexpr char AsciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
}

// `text` with its ASCII capitals in lower case.
inline std::string AsciiLowered(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = AsciiLower(ch);
  return lower;
}

// The white space of HTML and of charset labels: blank, TAB, LF, FF and CR.
constexpr bool IsAsciiWhiteSpace(char32_t ch) {
  return ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\f' || ch == U'\r';
}
constexpr bool IsAsciiWhiteSpace(char ch) {
  return IsAsciiWhiteSpace(static_cast<char32_t>(static_cast<unsigned char>(ch)));
}

// Whether `text` holds `lowerWord` (ASCII, lower case) at `at`, in any case. `text` is any
// sequence of characters with size() and operator[] (a string, a view, held characters).
template <typename Chars>
bool HoldsWordAt(const Chars& text, std::size_t at, std::string_view lowerWord) {
  if (at > text.size() || text.size() - at < lowerWord.size()) return false;
  for (std::size_t k = 0; k < lowerWord.size(); ++k) {
    const auto ch = static_cast<char32_t>(text[at + k]);
    if (AsciiLower(ch) != static_cast<unsigned char>(lowerWord[k])) return false;
  }
  return true;
}

// The length (2 to 4) of the well-formed UTF-8 sequence that `lead` may begin, or 0 for a byte
// that begins none: ASCII, a continuation byte, 0xC0, 0xC1 (overlong forms only) and 0xF5 up.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace sorvane
