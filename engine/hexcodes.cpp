// Hex code decoding: an "=" followed by two hexadecimal digits stands for the character with
// that code; an "=" at the end of a line is a soft line break. Both variants build the decoded
// text in one pass over the input, so they stay linear however many codes the text holds.
#include "hexcodes.h"

#include <algorithm>

namespace sorvane {
namespace {

constexpr char32_t EqualsSign = U'=';

// A code is read from at most this many characters after the "=".
constexpr size_t CodeWidth = 2;

// The first and last codes that stand for a character of their own.
constexpr int FirstCharacterCode = 32;
constexpr int LastCharacterCode = 255;

// Blanks, tabs and line feeds among the code's characters are passed over.
bool IsPassedOver(char32_t ch) {
  return ch == Blank || ch == Tab || ch == Lf;
}

// The code of the "=" at `equals`: the hex digits among the (up to) two characters after it,
// taken from the left up to the first other character; no digit gives 0.
int ReadCode(const Text& text, size_t equals) {
  const size_t end = std::min(text.size(), equals + 1 + CodeWidth);
  int code = 0;
  for (size_t i = equals + 1; i < end; ++i) {
    if (IsPassedOver(text[i])) continue;
    const int digit = DigitValue(text[i], 16);
    if (digit < 0) break;
    code = code * 16 + digit;
  }
  return code;
}

bool IsCharacterCode(int code) {
  return code >= FirstCharacterCode && code <= LastCharacterCode;
}

// Where the code of the "=" at `equals` ends: behind its two characters, or at the text's end.
size_t CodeEnd(const Text& text, size_t equals) {
  return std::min(text.size(), equals + 1 + CodeWidth);
}

// The same, but ending before a character outside the ANSI code page.
size_t CodeEndWithinCodePage(const Text& text, size_t equals) {
  const size_t end = CodeEnd(text, equals);
  size_t pos = equals + 1;
  while (pos < end && AnsiCode(text[pos]) >= 0) ++pos;
  return pos;
}

// The length of the line break that begins at `pos`: 2 for CR LF, 1 for a bare LF, else 0.
size_t LineBreakLengthAt(const Text& text, size_t pos) {
  if (pos < text.size() && text[pos] == Lf) return 1;
  if (pos + 1 < text.size() && text[pos] == Cr && text[pos + 1] == Lf) return 2;
  return 0;
}

// The line that begins at `lineStart` holds `prestring` behind its leading blanks.
bool LineIsQuoted(const Text& text, size_t lineStart, const Text& prestring) {
  size_t pos = lineStart;
  while (pos < text.size() && text[pos] == Blank) ++pos;
  return text.compare(pos, prestring.size(), prestring) == 0;
}

}  // namespace

void DecodeHexCodesTxt(Text& text, const Text& prestring) {
  Text out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != EqualsSign) {
      out.push_back(text[i++]);
      continue;
    }
    const size_t breakLength = LineBreakLengthAt(text, i + 1);
    // "=" directly before a line break reads as code 0, as it does before CR LF; a bare LF
    // would otherwise be passed over and the first letter of the next line taken for a code.
    const int code = breakLength > 0 ? 0 : ReadCode(text, i);
    if (code == 10 || code == 13) {
      // a code for a line break gives a real line break, which the reflow then weighs; a
      // character outside the code page can be no digit of it and is never swallowed with it
      out += CrLf();
      i = CodeEndWithinCodePage(text, i);
    } else if (IsCharacterCode(code)) {
      out.push_back(AnsiChar(code));
      i = CodeEnd(text, i);
    } else if (breakLength > 0 && !out.empty()) {
      // a soft line break: the line goes on in the next one, unless that one is quoted, when
      // the break stays for the prestring rules; either way the search goes on at the same
      // place, where the next character not yet decoded now stands
      const size_t nextLine = i + 1 + breakLength;
      i += (!prestring.empty() && LineIsQuoted(text, nextLine, prestring)) ? 1 : 1 + breakLength;
    } else {
      out.push_back(text[i++]);
    }
  }
  text.swap(out);
}

void DecodeHexCodesHtml(Text& text) {
  Text out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const int code = text[i] == EqualsSign ? ReadCode(text, i) : -1;
    if (IsCharacterCode(code)) {
      out.push_back(AnsiChar(code));
      i = CodeEnd(text, i);
    } else {
      out.push_back(text[i++]);
    }
  }
  text.swap(out);
}

}  // namespace sorvane
