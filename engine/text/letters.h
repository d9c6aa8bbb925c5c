// Letters and their case in every script, as the C library's Unicode character classes know
// them (through a locale object of its own, so that nothing depends on the program's locale).
// The locale object is made when a character beyond ASCII is first asked about: making one
// reads the locale's files, which a conversion that only meets ASCII need not pay for.
#pragma once

#include <locale.h>

namespace sorvane {

class Letters {
 public:
  Letters();
  Letters(const Letters&) = delete;
  Letters& operator=(const Letters&) = delete;
  ~Letters();

  bool IsLetter(char32_t ch) const {
    if (ch < 128) return (ch | 0x20) - U'a' < 26;
    return IsLetterBeyondAscii(ch);
  }
  bool IsLowerCase(char32_t ch) const;
  bool IsUpperCase(char32_t ch) const;
  char32_t Lower(char32_t ch) const {
    if (ch < 128) return ch - U'A' < 26 ? ch + 0x20 : ch;
    return LowerBeyondAscii(ch);
  }

 private:
  bool IsLetterBeyondAscii(char32_t ch) const;
  char32_t LowerBeyondAscii(char32_t ch) const;
  // The Unicode classes, made on first use; none (no such locale): only ASCII letters are told
  // apart.
  locale_t Unicode() const;

  mutable locale_t unicode_ = static_cast<locale_t>(nullptr);
  mutable bool made_ = false;
};

}  // namespace sorvane
