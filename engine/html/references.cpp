// What a character reference stands for: the number of a numeric one, read as loosely as pages
// write it, and the table's value for a named one.
#include "html/references.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

bool IsHexMark(char32_t ch) {
  return ch == U'x' || ch == U'X';
}

// The number written in a short numeric reference: blanks are passed over, a sign may lead,
// "x" makes it hexadecimal, and reading stops at the first character that cannot go on;
// no digit at all gives 0.
long long ShortReferenceNumber(View digits) {
  long long number = 0;
  int base = 10;
  bool negative = false;
  bool started = false;  // a sign, an "x" or a digit has been read
  for (char32_t ch : digits) {
    if (ch == Blank) continue;
    if (!started && (ch == U'-' || ch == U'+')) {
      negative = ch == U'-';
    } else if (!started && base == 10 && IsHexMark(ch)) {
      base = 16;
    } else if (const int value = DigitValue(ch, base); value >= 0) {
      number = number * base + value;
    } else {
      break;
    }
    started = true;
  }
  return negative ? -number : number;
}

}  // namespace

// A name that is "#" and a decimal number, or "#x" and a hexadecimal one; -1 for any other.
long long NumberName(View name) {
  if (name.size() < 2 || name[0] != U'#') return -1;
  const bool hex = IsHexMark(name[1]);
  const int base = hex ? 16 : 10;
  const size_t first = hex ? 2 : 1;
  if (first == name.size()) return -1;
  long long number = 0;
  for (size_t i = first; i < name.size(); ++i) {
    const int value = DigitValue(name[i], base);
    if (value < 0) return -1;
    // (a number beyond the largest character stays beyond it, however many digits follow)
    if (number <= 0x10FFFF) number = number * base + value;
  }
  return number;
}

bool AppendNumericReplacement(View digits, Text& out) {
  const long long code = ShortReferenceNumber(digits);
  if (!IsScalarValue(code)) return false;
  out += CharacterWithCode(code);
  return true;
}

bool AppendNamedReplacement(const CharacterNameTable& table, bool tagsShown, View name, Text& out) {
  if (const Text* value = FindCharacterName(table, name)) {
    out += *value;
  } else if (const long long code = NumberName(name); IsScalarValue(code)) {
    out += CharacterWithCode(code);
  } else if (tagsShown) {
    out += U"{SIGN: ";
    out += name;
    out += U"}";
  } else {
    out += AnsiChar(160);
  }
  return true;
}

}  // namespace sorvane
