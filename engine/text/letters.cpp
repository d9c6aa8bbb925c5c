// Letters and their case in every script.
#include "text/letters.h"

#include <wctype.h>

#include "text/ascii.h"

namespace sorvane {
namespace {

constexpr bool IsAsciiLower(char32_t ch) {
  return ch >= U'a' && ch <= U'z';
}
constexpr bool IsAsciiUpper(char32_t ch) {
  return ch >= U'A' && ch <= U'Z';
}

wint_t Wide(char32_t ch) {
  return static_cast<wint_t>(ch);
}

}  // namespace

Letters::Letters() = default;

// Nothing is freed if no locale was asked for or newlocale failed.
Letters::~Letters() {
  if (unicode_ != static_cast<locale_t>(nullptr)) freelocale(unicode_);
}

// made_ is set apart from unicode_, so that a failed newlocale, which leaves unicode_ null, is not
// tried again for every character.
locale_t Letters::Unicode() const {
  if (!made_) {
    made_ = true;
    unicode_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  }
  return unicode_;
}

// IsLetter has answered for ASCII before this is called; without the locale no other character is
// a letter.
bool Letters::IsLetterBeyondAscii(char32_t ch) const {
  const locale_t unicode = Unicode();
  return unicode != static_cast<locale_t>(nullptr) && ch <= 0x10FFFF &&
         iswalpha_l(Wide(ch), unicode) != 0;
}

bool Letters::IsLowerCase(char32_t ch) const {
  // ASCII is answered first, so it neither makes the locale nor depends on it.
  if (ch < 128) return IsAsciiLower(ch);
  const locale_t unicode = Unicode();
  if (unicode == static_cast<locale_t>(nullptr)) return false;
  return ch <= 0x10FFFF && iswlower_l(Wide(ch), unicode) != 0;
}

bool Letters::IsUpperCase(char32_t ch) const {
  if (ch < 128) return IsAsciiUpper(ch);
  const locale_t unicode = Unicode();
  if (unicode == static_cast<locale_t>(nullptr)) return false;
  return ch <= 0x10FFFF && iswupper_l(Wide(ch), unicode) != 0;
}

char32_t Letters::LowerBeyondAscii(char32_t ch) const {
  const locale_t unicode = Unicode();
  // Without the locale, or above U+10FFFF, the character comes back unchanged, as does one that
  // has no lower case.
  if (unicode == static_cast<locale_t>(nullptr) || ch > 0x10FFFF) return ch;
  return static_cast<char32_t>(towlower_l(Wide(ch), unicode));
}

}  // namespace sorvane
