// The character model of the program: one element per character, codes 0 to 255 standing for
// the characters of the Windows ANSI code page, anything beyond passing through untouched. The
// rules about characters live here: code to character, digits, capitals and case, scalar values;
// so do the decoding of file bytes and the encoding to UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

using Text = std::u32string;

inline constexpr char32_t Cr = U'\r';
inline constexpr char32_t Lf = U'\n';
inline constexpr char32_t Tab = U'\t';
inline constexpr char32_t Blank = U' ';

// The line break used between lines everywhere inside the program.
inline const Text& CrLf() {
  static const Text crLf = U"\r\n";
  return crLf;
}

// The character that stands for ANSI code `code` (0 to 255).
char32_t AnsiChar(int code);

// The ANSI code (0 to 255) of `ch`, or -1 when `ch` lies outside the code page.
int AnsiCode(char32_t ch);

// Whether `code` is a Unicode scalar value: 0 to U+10FFFF, the surrogates excepted.
constexpr bool IsScalarValue(long long code) {
  return code >= 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The character with the number `code`, a scalar value, as references and the name table give
// numbers: 0 to 255 is the ANSI character of that code, above that the Unicode character.
char32_t CharacterWithCode(long long code);

// The value of `ch` as a digit in `base` (10 or 16): "0" to "9", and "a" to "f" or "A" to "F"
// in base 16; -1 for any other character.
constexpr int DigitValue(char32_t ch, int base) {
  int value = -1;
  if (ch >= U'0' && ch <= U'9') value = static_cast<int>(ch - U'0');
  if (ch >= U'a' && ch <= U'f') value = static_cast<int>(ch - U'a') + 10;
  if (ch >= U'A' && ch <= U'F') value = static_cast<int>(ch - U'A') + 10;
  return value < base ? value : -1;
}

// Whether `ch` counts as a capital for the line reflow: "A" to "Z" and codes 192 to 222, the
// accented capitals of the code page. "×" (215) counts; Š, Œ, Ž and Ÿ, which lie below 192, do
// not. Not the same set as the letters that InLowerCase maps.
bool IsCapital(char32_t ch);

// `text` in lower case, as tag text is read: "A" to "Z" and the capitals of the code page that
// have a small letter there (codes 192 to 222 but "×", and Š, Œ, Ž, Ÿ) become that small
// letter; every other character stays.
Text InLowerCase(std::u32string_view text);

// Whether InLowerCase leaves `text` as it is.
bool IsInLowerCase(std::u32string_view text);

// Whether `ch` lies below 256, so that it can be held in a byte.
constexpr bool FitsInByte(char32_t ch) {
  return ch < 256;
}

// Whether every character of `text` does, so that it can be held a byte each.
bool FitsInBytes(std::u32string_view text);

// How many characters of `text` do not.
std::size_t CountWiderThanBytes(std::u32string_view text);

// The reverse of InLowerCase: each small letter that has a capital in the code page becomes it.
Text InUpperCase(std::u32string_view text);

// UTF-8 bytes as text. Each byte that is not part of a well-formed UTF-8 sequence is read as its
// Windows-1252 character, and decoding goes on at the next byte: a stray byte costs nothing but
// itself, and Windows-1252 text whose bytes form no UTF-8 sequences reads as Windows-1252.
Text DecodeUtf8(std::string_view bytes);

// The same after dropping a leading UTF-8 byte-order mark.
Text DecodeBytes(std::string_view bytes);

// UTF-8 that comes in pieces: the characters of `bytes` are appended to `out` as DecodeUtf8 reads
// them, and the count of bytes read is returned. With `more` (the text goes on in a next piece),
// a sequence that `bytes` ends inside is left unread, to be given again at the front of the next
// piece: at most 3 bytes. Without `more` every byte is read.
std::size_t DecodeUtf8Piece(std::string_view bytes, bool more, Text& out);

// The same, writing to `out`, which has room for a character a byte; `written` gets the number
// of characters written.
std::size_t DecodeUtf8Into(std::string_view bytes, bool more, char32_t* out, std::size_t& written);

// Whether `bytes` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Text as UTF-8. A code that is no Unicode scalar value becomes U+FFFD.
std::string EncodeUtf8(const Text& text);

// The same, each CR LF pair written as the platform's LF. A text written in pieces gives the
// same bytes as written whole where no piece ends between the CR and the LF of a pair.
std::string EncodeUtf8WithLfBreaks(std::u32string_view text);

// Writes the UTF-8 of `text` (with `lfBreaks`, each CR LF pair as one LF) to `bytes`, which has
// room for 4 bytes a character; returns the number written.
size_t EncodeUtf8Into(std::u32string_view text, bool lfBreaks, char* bytes);

// UTF-8 (for literals and platform strings) as text; invalid bytes are read as Windows-1252.
inline Text FromUtf8(std::string_view utf8) {
  return DecodeBytes(utf8);
}

// The program's CR LF breaks as the platform's LF breaks (a CR LF pair becomes LF).
Text CrLfToLf(const Text& text);

// The platform's LF breaks as CR LF: every LF that has no CR before it gets one.
Text LfToCrLf(const Text& text);

// Decimal digits of `value`, no sign for non-negative numbers, no blanks.
Text DecimalText(long long value);

// The first `ch` at or after `from`, or npos: Text::find, a block of characters at a time.
std::size_t FindCharacter(std::u32string_view text, char32_t ch, std::size_t from);

// The first CR or LF at or after `from`, or npos, a block of characters at a time.
std::size_t FindLineBreakCharacter(std::u32string_view text, std::size_t from);

// The same for the bytes CR and LF.
std::size_t FindLineBreakByte(std::string_view bytes, std::size_t from);

}  // namespace sorvane
