// The character model: Windows-1252 for codes 0 to 255 and the code-page rules (code to
// character, digits, capitals, case, scalar values), which live here and nowhere else; the
// line-break conversion at the platform boundary. UTF-8 is read and written in utf8.cpp, text
// searched in find.cpp.
#include "text/text.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/codepage.h"

namespace sorvane {
namespace {

// The code of the small letter of the capital with ANSI code `code`, or -1 where there is none.
constexpr int SmallLetterCode(int code) {
  constexpr int Shift = 'a' - 'A';
  if (code >= 'A' && code <= 'Z') return code + Shift;
  if (code >= 192 && code <= 222 && code != 215) return code + Shift;  // 215 is "×"
  if (code == 138 || code == 140 || code == 142) return code + 16;     // Š Œ Ž
  if (code == 159) return 255;                                         // Ÿ
  return -1;
}

// Both directions of the case mapping: for each ANSI code, the character it maps to. Drawn
// from SmallLetterCode alone.
struct CaseMapping {
  std::array<char32_t, CodePageSize> lower{};
  std::array<char32_t, CodePageSize> upper{};
};

constexpr CaseMapping MakeCaseMapping() {
  CaseMapping mapping;
  for (int code = 0; code < CodePageSize; ++code) {
    mapping.lower[static_cast<size_t>(code)] = CharacterOfCode(code);
    mapping.upper[static_cast<size_t>(code)] = CharacterOfCode(code);
  }
  for (int code = 0; code < CodePageSize; ++code) {
    const int small = SmallLetterCode(code);
    if (small < 0) continue;
    mapping.lower[static_cast<size_t>(code)] = CharacterOfCode(small);
    mapping.upper[static_cast<size_t>(small)] = CharacterOfCode(code);
  }
  return mapping;
}

constexpr CaseMapping Cases = MakeCaseMapping();

// `text` with each character of the code page replaced by the character `mapping` gives for its
// code.
Text MapCodePage(std::u32string_view text, const std::array<char32_t, CodePageSize>& mapping) {
  Text out(text);
  for (char32_t& ch : out) {
    if (const int code = AnsiCode(ch); code >= 0) ch = mapping[static_cast<size_t>(code)];
  }
  return out;
}

}  // namespace

char32_t AnsiChar(int code) {
  return CharacterOfCode(code);
}

int AnsiCode(char32_t ch) {
  if (ch < 128 || (ch >= 160 && ch < 256)) return static_cast<int>(ch);
  for (size_t i = 0; i < HighControls.size(); ++i) {
    if (HighControls[i] == ch) return static_cast<int>(128 + i);
  }
  return -1;
}

char32_t CharacterWithCode(long long code) {
  return code <= 255 ? AnsiChar(static_cast<int>(code)) : static_cast<char32_t>(code);
}

bool IsCapital(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return true;
  const int code = AnsiCode(ch);
  return code >= 192 && code <= 222;
}

Text InLowerCase(std::u32string_view text) {
  return MapCodePage(text, Cases.lower);
}

bool FitsInBytes(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), FitsInByte);
}

size_t CountWiderThanBytes(std::u32string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char32_t ch) { return !FitsInByte(ch); }));
}

bool IsInLowerCase(std::u32string_view text) {
  for (const char32_t ch : text) {
    if (ch < 128) {
      if (ch >= U'A' && ch <= U'Z') return false;
    } else if (const int code = AnsiCode(ch);
               code >= 0 && Cases.lower[static_cast<size_t>(code)] != ch) {
      return false;
    }
  }
  return true;
}

Text InUpperCase(std::u32string_view text) {
  return MapCodePage(text, Cases.upper);
}

Text CrLfToLf(const Text& text) {
  Text out(text.size(), U'\0');
  char32_t* next = out.data();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == Cr && i + 1 < n && text[i + 1] == Lf) continue;
    *next++ = text[i];
  }
  out.resize(static_cast<size_t>(next - out.data()));
  return out;
}

Text LfToCrLf(const Text& text) {
  size_t bare = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Lf && (i == 0 || text[i - 1] != Cr)) ++bare;
  }
  Text out(text.size() + bare, U'\0');
  char32_t* next = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Lf && (i == 0 || text[i - 1] != Cr)) *next++ = Cr;
    *next++ = text[i];
  }
  return out;
}

Text DecimalText(long long value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

}  // namespace sorvane
