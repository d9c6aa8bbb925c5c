// Encoded words of mail headers: "=?charset?Q?text?=" (or B for base64), decoded in their charset.
// Words with nothing but white space between them are joined, and words of one encoding are
// decoded together, so that a character split between two words comes out whole.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hexcodes/decoder.h"

namespace sorvane::hexcodes {
namespace {

constexpr char32_t Underscore = U'_';

// A character that may stand in an encoded word's charset or text.
bool IsWordCharacter(char32_t ch) {
  return ch < FirstNonAscii && ch != QuestionMark && ch != Blank && ch != Tab && ch != Cr &&
         ch != Lf;
}

// The ASCII characters of `text` from `begin` to `end` as bytes.
std::string AsciiBytes(CharsView text, size_t begin, size_t end) {
  std::string bytes;
  bytes.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) bytes.push_back(static_cast<char>(text[i]));
  return bytes;
}

// Q text: "_" a blank, "=" and two hex digits a byte, any other character itself.
std::optional<std::string> DecodeQText(CharsView text, size_t begin, size_t end) {
  std::string bytes;
  bytes.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const char32_t ch = text[i];
    if (ch == Underscore) {
      bytes.push_back(' ');
    } else if (ch == EqualsSign) {
      const int high = i + 2 < end ? DigitValue(text[i + 1], 16) : -1;
      const int low = i + 2 < end ? DigitValue(text[i + 2], 16) : -1;
      if (high < 0 || low < 0) return std::nullopt;
      bytes.push_back(static_cast<char>(high * 16 + low));
      i += CodeWidth;
    } else {
      bytes.push_back(static_cast<char>(ch));
    }
  }
  return bytes;
}

// The value of a base64 digit, or -1.
int Base64Value(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return static_cast<int>(ch - U'A');
  if (ch >= U'a' && ch <= U'z') return static_cast<int>(ch - U'a') + 26;
  if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch - U'0') + 52;
  if (ch == U'+') return 62;
  if (ch == U'/') return 63;
  return -1;
}

// B text: padded base64, groups of four digits, the last one perhaps ending in "=" or "==".
std::optional<std::string> DecodeBText(CharsView text, size_t begin, size_t end) {
  constexpr size_t GroupLength = 4;
  if ((end - begin) % GroupLength != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve((end - begin) / GroupLength * 3);
  for (size_t group = begin; group < end; group += GroupLength) {
    const bool last = group + GroupLength == end;
    size_t padding = 0;
    if (last && text[group + 3] == EqualsSign) padding = text[group + 2] == EqualsSign ? 2 : 1;
    unsigned value = 0;
    for (size_t k = 0; k < GroupLength; ++k) {
      const int digit = k < GroupLength - padding ? Base64Value(text[group + k]) : 0;
      if (digit < 0) return std::nullopt;
      value = value << 6 | static_cast<unsigned>(digit);
    }
    bytes.push_back(static_cast<char>(value >> 16 & 0xFF));
    if (padding < 2) bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
    if (padding < 1) bytes.push_back(static_cast<char>(value & 0xFF));
  }
  return bytes;
}

}  // namespace

std::optional<EncodedWord> EncodedWordAt(CharsView text, size_t pos, bool& ranOut) {
  const size_t n = text.size();
  ranOut = true;
  if (pos + 1 >= n) return std::nullopt;
  ranOut = false;
  if (text[pos] != EqualsSign || text[pos + 1] != QuestionMark) return std::nullopt;
  const size_t charsetBegin = pos + 2;
  size_t i = charsetBegin;
  while (i < n && IsWordCharacter(text[i])) ++i;
  const size_t charsetEnd = i;
  ranOut = i + 2 >= n;
  if (ranOut || text[i] != QuestionMark || text[i + 2] != QuestionMark) return std::nullopt;
  const char32_t form = text[i + 1];
  const bool quoted = form == U'Q' || form == U'q';
  if (!quoted && form != U'B' && form != U'b') return std::nullopt;
  const size_t textBegin = i + 3;
  i = textBegin;
  while (i < n && IsWordCharacter(text[i])) ++i;
  const size_t textEnd = i;
  ranOut = i + 1 >= n;
  if (ranOut || text[i] != QuestionMark || text[i + 1] != EqualsSign) return std::nullopt;

  EncodedWord word;
  word.Begin = pos;
  word.End = textEnd + 2;
  // a language suffix ("UTF-8*en") says nothing about the bytes
  size_t star = charsetBegin;
  while (star < charsetEnd && text[star] != U'*') ++star;
  word.Label = AsciiBytes(text, charsetBegin, star);
  word.Bytes =
      quoted ? DecodeQText(text, textBegin, textEnd) : DecodeBText(text, textBegin, textEnd);
  return word;
}

size_t HexCodeDecoder::DecodeEncodedWords(EncodedWord&& first) {
  if (!Decodes(first)) {
    text_.AppendTo(out_.text(), first.Begin, first.End - first.Begin);
    return first.End;
  }
  if (scannedCut_.OpenEnded) {
    // where the stretch ends too soon to tell where the run ends, the scan stops before it,
    // with nothing of it decoded
    size_t end = first.End;
    bool ranOut = false;
    while (const auto next = NextWord(end, ranOut)) end = next->End;
    if (ranOut) return StopAt(first.Begin);
  }
  EncodedWord groupFirst = std::move(first);
  while (true) {
    // a group: the words from `groupFirst` on whose charsets have one encoding
    // (a word that decodes names a charset that is known, kept open while the group is read:
    // every charset looked up meanwhile is that one, or, last, the one of the next group)
    Charset& charset = *CharsetFor(groupFirst.Label);
    std::string joined;  // (their bytes, once a second word has come)
    size_t end = groupFirst.End;
    std::optional<EncodedWord> next;
    bool ranOut = false;
    while ((next = NextWord(end, ranOut)) &&
           CharsetFor(next->Label)->Encoding() == charset.Encoding()) {
      if (end == groupFirst.End) joined = *groupFirst.Bytes;
      joined += *next->Bytes;
      end = next->End;
    }
    AppendWordGroup(charset, groupFirst, end, joined);
    if (!next) return end;
    groupFirst = std::move(*next);
  }
}

inline std::optional<EncodedWord> HexCodeDecoder::NextWord(size_t end, bool& ranOut) {
  const size_t next = SkipFoldingWhiteSpace(end);
  ranOut = next == text_.size();
  if (ranOut) return std::nullopt;
  auto following = EncodedWordAt(text_, next, ranOut);
  if (!following || !Decodes(*following)) return std::nullopt;
  return following;
}

inline bool HexCodeDecoder::Decodes(const EncodedWord& word) {
  return word.Bytes.has_value() && CharsetFor(word.Label) != nullptr;
}

inline void HexCodeDecoder::AppendWordGroup(Charset& charset, const EncodedWord& first, size_t end,
                                            const std::string& joined) {
  if (first.End < end && AppendDecoded(charset, joined, first.Begin, end)) return;
  AppendWord(charset, first);
  for (size_t at = first.End; at < end;) {
    bool ranOut = false;
    const std::optional<EncodedWord> word = NextWord(at, ranOut);
    if (!word) break;  // (never: the run was walked before)
    AppendWord(charset, *word);
    at = word->End;
  }
}

inline void HexCodeDecoder::AppendWord(Charset& charset, const EncodedWord& word) {
  if (!AppendDecoded(charset, *word.Bytes, word.Begin, word.End)) {
    text_.AppendTo(out_.text(), word.Begin, word.End - word.Begin);
  }
}

inline bool HexCodeDecoder::AppendDecoded(Charset& charset, const std::string& bytes,
                                          size_t sourceBegin, size_t sourceEnd) {
  if (bytes.size() >= Charset::LongRunPiece) {
    // (a long run of words is decoded and handed on a piece at a time, not held decoded)
    out_.HandOn();
    const auto put = [this](std::u32string_view chars) { next_.Put(chars); };
    return charset.DecodeValidInPieces(bytes, sourceEnd - sourceBegin, put).has_value();
  }
  const std::optional<Text> decoded = charset.DecodeValid(bytes);
  if (!decoded || decoded->size() > sourceEnd - sourceBegin) return false;
  out_.append(*decoded);
  return true;
}

bool HexCodeDecoder::LineOpensWordBefore(size_t pos) const {
  size_t i = pos;
  for (; i > 0 && text_[i - 1] != Lf; --i) {
    if (i < text_.size() && text_[i - 1] == EqualsSign && text_[i] == QuestionMark) return true;
  }
  return i == 0 && lineOpenedWord_;
}

inline size_t HexCodeDecoder::SkipFoldingWhiteSpace(size_t pos) const {
  while (true) {
    while (pos < text_.size() && IsBlankOrTab(text_[pos])) ++pos;
    const size_t breakLength = LineBreakLengthAt(text_, pos);
    if (breakLength == 0 || pos + breakLength >= text_.size() ||
        !IsBlankOrTab(text_[pos + breakLength])) {
      return pos;
    }
    pos += breakLength;
  }
}

}  // namespace sorvane::hexcodes
