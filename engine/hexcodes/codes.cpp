// "=FF" codes and soft line breaks: an "=" followed by two hexadecimal digits stands for a byte,
// and an "=" at the end of a line joins it to the next. Codes that form a UTF-8 sequence become
// its one character, also across soft line breaks; any other code stands for its Windows ANSI
// character.
#include <algorithm>
#include <utility>

#include "hexcodes/decoder.h"
#include "text/ascii.h"

namespace sorvane::hexcodes {
namespace {

// Blanks, tabs and line feeds among the code's characters are passed over.
bool IsPassedOver(char32_t ch) {
  return ch == Blank || ch == Tab || ch == Lf;
}

// Where the code of the "=" at `equals` ends: behind its two characters, or at the text's end.
size_t CodeEnd(CharsView text, size_t equals) {
  return std::min(text.size(), equals + 1 + CodeWidth);
}

// The same, but ending before a character outside the ANSI code page.
size_t CodeEndWithinCodePage(CharsView text, size_t equals) {
  const size_t end = CodeEnd(text, equals);
  size_t pos = equals + 1;
  while (pos < end && AnsiCode(text[pos]) >= 0) ++pos;
  return pos;
}

// The line that begins at `lineStart` holds `prestring` behind its leading blanks.
inline bool LineIsQuoted(CharsView text, size_t lineStart, const Text& prestring) {
  size_t pos = lineStart;
  while (pos < text.size() && text[pos] == Blank) ++pos;
  if (pos + prestring.size() > text.size()) return false;
  for (size_t k = 0; k < prestring.size(); ++k) {
    if (text[pos + k] != prestring[k]) return false;
  }
  return true;
}

// Whether `byte` can stand at `index` (1 to 3) of the sequence that `lead` begins. The second
// byte's narrower ranges keep out overlong forms, surrogates and values above U+10FFFF.
bool IsUtf8Continuation(int lead, size_t index, int byte) {
  int low = 0x80;
  int high = 0xBF;
  if (index == 1) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  return byte >= low && byte <= high;
}

// The value bits that the lead byte of a sequence of `length` bytes carries.
char32_t Utf8LeadBits(int lead, size_t length) {
  const int mask = length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
  return static_cast<char32_t>(lead & mask);
}

}  // namespace

int ReadCode(CharsView text, size_t equals) {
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

inline SoftBreak HexCodeDecoder::SoftBreakAt(size_t pos, size_t breakLength) const {
  if (pos == 0 && atTextStart_) return SoftBreak::None;
  // (an "=" at the start of a later stretch follows an LF or a "?" that ends no word)
  if (pos > 0 && text_[pos - 1] == QuestionMark && LineOpensWordBefore(pos - 1)) {
    return SoftBreak::None;
  }
  const size_t nextLine = pos + 1 + breakLength;
  const bool quoted = !prestring_.empty() && LineIsQuoted(text_, nextLine, prestring_);
  return quoted ? SoftBreak::KeepBreak : SoftBreak::Whole;
}

size_t HexCodeDecoder::SkipSoftBreaks(size_t pos, bool withinPart) {
  if (variant_ != HexCodeVariant::Txt) return pos;
  while (pos < text_.size() && text_[pos] == EqualsSign) {
    const size_t breakLength = LineBreakLengthAt(text_, pos + 1);
    if (breakLength == 0 || SoftBreakAt(pos, breakLength) != SoftBreak::Whole) break;
    const size_t nextLine = pos + 1 + breakLength;
    if (withinPart && PartStartsBy(nextLine)) break;
    pos = nextLine;
  }
  return pos;
}

inline size_t HexCodeDecoder::DecodeUtf8Sequence(size_t pos, int lead) {
  const size_t length = Utf8SequenceLength(static_cast<unsigned char>(lead));
  if (length > 0) {
    char32_t ch = Utf8LeadBits(lead, length);
    size_t next = pos + 1 + CodeWidth;
    size_t index = 1;
    for (; index < length; ++index) {
      next = SkipSoftBreaks(next, false);
      const int byte = CharacterCodeAt(text_, next);
      if (byte < 0 || !IsUtf8Continuation(lead, index, byte)) break;
      ch = ch << 6 | static_cast<char32_t>(byte & 0x3F);
      next += 1 + CodeWidth;
    }
    if (index == length) {
      out_.push_back(ch);
      return next;
    }
  }
  out_.push_back(AnsiChar(lead));
  return pos + 1 + CodeWidth;
}

size_t HexCodeDecoder::DecodeEquals(size_t pos) {
  if (pos + 1 < text_.size() && text_[pos + 1] == QuestionMark) {
    bool ranOut = false;
    if (auto word = EncodedWordAt(text_, pos, ranOut)) return DecodeEncodedWords(std::move(*word));
    if (ranOut && scannedCut_.OpenEnded) return StopAt(pos);
  }
  const size_t breakLength =
      variant_ == HexCodeVariant::Txt ? LineBreakLengthAt(text_, pos + 1) : 0;
  // "=" directly before a line break reads as code 0, as it does before CR LF; a bare LF
  // would otherwise be passed over and the first letter of the next line taken for a code.
  const int code = breakLength > 0 ? 0 : ReadCode(text_, pos);
  if (variant_ == HexCodeVariant::Txt && (code == 10 || code == 13)) {
    // a code for a line break gives a real line break, which the reflow then weighs; a
    // character outside the code page can be no digit of it and is never swallowed with it
    out_.append(CrLf());
    return CodeEndWithinCodePage(text_, pos);
  }
  if (IsCharacterCode(code)) {
    FollowPartCharsets(pos);
    return parts_.Current != nullptr ? DecodeCharsetRun(pos) : DecodeUtf8Sequence(pos, code);
  }
  if (breakLength > 0) {
    // a soft line break: the line goes on in the next one, unless that one is quoted, when
    // the break stays for the prestring rules; either way the search goes on at the same
    // place, where the next character not yet decoded now stands
    const SoftBreak soft = SoftBreakAt(pos, breakLength);
    if (soft == SoftBreak::Whole) return pos + 1 + breakLength;
    if (soft == SoftBreak::KeepBreak) return pos + 1;
  }
  out_.push_back(EqualsSign);
  return pos + 1;
}

}  // namespace sorvane::hexcodes
