// Hex code decoding: an "=" followed by two hexadecimal digits stands for a byte, an "=" at the
// end of a line is a soft line break, and "=?charset?Q?text?=" is an encoded word of a mail
// header. Codes that form a UTF-8 sequence become its one character, or, below a Content-Type line
// that names a charset, are read in that charset; any other code stands for its Windows ANSI
// character. Both variants build the decoded text in one pass over the input, so they stay linear
// however many codes the text holds.
#include "hexcodes/hexcodes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/charsets.h"

namespace sorvane {
namespace {

constexpr size_t npos = CharsView::npos;

constexpr char32_t EqualsSign = U'=';
constexpr char32_t QuestionMark = U'?';
constexpr char32_t Underscore = U'_';
constexpr char32_t Quote = U'"';

// A line longer than this may be cut inside before its LF has come.
constexpr size_t LongLineLength = size_t{64} * 1024;

// A code is read from at most this many characters after the "=".
constexpr size_t CodeWidth = 2;

// The first and last codes that stand for a character of their own.
constexpr int FirstCharacterCode = 32;
constexpr int LastCharacterCode = 255;

// The decoded text is handed on whenever about this many characters have been read.
constexpr size_t HandOnLength = 4096;

// Characters below this are ASCII: only they can stand for a byte of their own.
constexpr char32_t FirstNonAscii = 0x80;

// After the last code of a run in a part's charset, at most this many characters more are read to
// complete its character: the longest character of those charsets takes four bytes.
constexpr size_t MaxCompletingBytes = 3;

// Blanks, tabs and line feeds among the code's characters are passed over.
bool IsPassedOver(char32_t ch) {
  return ch == Blank || ch == Tab || ch == Lf;
}

bool IsBlankOrTab(char32_t ch) {
  return ch == Blank || ch == Tab;
}

// The code of the "=" at `equals`: the hex digits among the (up to) two characters after it,
// taken from the left up to the first other character; no digit gives 0.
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

bool IsCharacterCode(int code) {
  return code >= FirstCharacterCode && code <= LastCharacterCode;
}

// The code at `pos` when an "=" stands there whose code is a character's (32 to 255, always two
// hex digits), else -1.
int CharacterCodeAt(CharsView text, size_t pos) {
  if (pos >= text.size() || text[pos] != EqualsSign) return -1;
  const int code = ReadCode(text, pos);
  return IsCharacterCode(code) ? code : -1;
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

// The length of the line break that begins at `pos`: 2 for CR LF, 1 for a bare LF, else 0.
inline size_t LineBreakLengthAt(CharsView text, size_t pos) {
  if (pos < text.size() && text[pos] == Lf) return 1;
  if (pos + 1 < text.size() && text[pos] == Cr && text[pos + 1] == Lf) return 2;
  return 0;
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

// ---- UTF-8 sequences of codes

// The bytes of the UTF-8 sequence that `lead` begins (2 to 4), or 0 when it begins none.
size_t Utf8SequenceLength(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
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

// ---- Encoded words

// A character that may stand in an encoded word's charset or text.
bool IsWordCharacter(char32_t ch) {
  return ch < FirstNonAscii && ch != QuestionMark && ch != Blank && ch != Tab && ch != Cr &&
         ch != Lf;
}

struct EncodedWord {
  size_t Begin = 0;                  // the "=" of "=?"
  size_t End = 0;                    // behind the closing "?="
  std::string Label;                 // the charset, without a language suffix
  std::optional<std::string> Bytes;  // what its text stands for; none when the text is malformed
};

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

// The encoded word whose "=?" stands at `pos`, if the text there has the shape
// "=?charset?Q?text?=" (or B for Q, in either case). `ranOut` is set when there is none because
// the text ends too soon to tell, so that more text might make one.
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

// ---- The charsets of mail parts

// From `Start` on, the codes are read in the charset `Label` (empty: no charset given).
struct PartCharset {
  size_t Start = 0;
  std::string Label;
};

// Whether the codes of a part whose Content-Type names `label` are read as UTF-8 sequences and
// ANSI characters, as they are where no part has named a charset: it names none, US-ASCII (which
// says nothing about bytes above 127) or UTF-8.
bool ReadsCodesAsUtf8(const std::string& label) {
  return label.empty() || NamesUsAscii(label) || EncodingOfLabel(label) == "utf-8";
}

// Whether `text` holds `lowerWord` at `pos`, in any case.
bool HoldsWordAt(CharsView text, size_t pos, std::string_view lowerWord) {
  if (pos + lowerWord.size() > text.size()) return false;
  for (size_t k = 0; k < lowerWord.size(); ++k) {
    char32_t ch = text[pos + k];
    if (ch >= U'A' && ch <= U'Z') ch = ch - U'A' + U'a';
    if (ch != static_cast<unsigned char>(lowerWord[k])) return false;
  }
  return true;
}

// Whether `ch` can be part of a parameter's name, so that "charset=" after it is no parameter.
bool IsNameCharacter(char32_t ch) {
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') ||
         ch == U'-' || ch == U'_';
}

// The value of the first "charset=" parameter between `begin` and `end`, bare or in double
// quotes; empty when there is none.
std::string CharsetParameter(CharsView text, size_t begin, size_t end) {
  constexpr std::string_view Parameter = "charset=";
  for (size_t i = begin; i + Parameter.size() <= end; ++i) {
    if (!HoldsWordAt(text, i, Parameter) || IsNameCharacter(text[i - 1])) continue;
    size_t valueBegin = i + Parameter.size();
    const bool quoted = valueBegin < end && text[valueBegin] == Quote;
    if (quoted) ++valueBegin;
    size_t valueEnd = valueBegin;
    while (valueEnd < end && text[valueEnd] != Quote && text[valueEnd] != Cr &&
           text[valueEnd] != Lf &&
           (quoted || (text[valueEnd] != U';' && !IsBlankOrTab(text[valueEnd])))) {
      ++valueEnd;
    }
    Text value;
    text.AppendTo(value, valueBegin, valueEnd - valueBegin);
    return EncodeUtf8(value);
  }
  return {};
}

// Where the line that `pos` is on ends: at its LF, or at the text's end.
size_t LineEndFrom(CharsView text, size_t pos) {
  const size_t lf = text.find(Lf, pos);
  return lf == npos ? text.size() : lf;
}

// The name that opens a Content-Type header, in lower case.
constexpr std::string_view ContentTypeName = "content-type:";

struct ContentTypeHeader {
  size_t End = 0;       // the LF of its last line, or the text's end
  std::string Charset;  // the charset it names; empty when none
};

// The header whose first line starts at `lineStart`, when it is a "Content-Type:" line (in any
// case). It goes on in the lines after it that start with a blank or a tab.
std::optional<ContentTypeHeader> ContentTypeAt(CharsView text, size_t lineStart) {
  // (the first letter alone rules out nearly every line)
  const char32_t first = text[lineStart];
  if ((first != U'C' && first != U'c') || !HoldsWordAt(text, lineStart, ContentTypeName)) {
    return std::nullopt;
  }
  size_t end = LineEndFrom(text, lineStart);
  while (end + 1 < text.size() && IsBlankOrTab(text[end + 1])) end = LineEndFrom(text, end + 1);
  return ContentTypeHeader{end, CharsetParameter(text, lineStart + ContentTypeName.size(), end)};
}

// What an "=" before a line break is, in the TXT variant.
enum class SoftBreak {
  None,       // no soft line break: the "=" and the break stay
  Whole,      // the "=" and the break go
  KeepBreak,  // the "=" goes, the break stays for the prestring rules
};

}  // namespace

// ---- The pass

// The rules, applied to the text a stretch at a time. A stretch begins at the text's start or at
// a safe cut and ends at a safe cut or at the text's end; what is carried from one to the next is
// the charset of the current part and the charsets opened so far.
class HexCodeDecoder {
 public:
  HexCodeDecoder(HexCodeVariant variant, const Text& prestring, TextSink& next)
      : variant_(variant), prestring_(prestring), next_(next) {
    out_.reserve(2 * HandOnLength);  // (what is decoded between two hand-ons)
  }

  // Decodes `stretch` and hands the result on. `last`: it ends at the text's end.
  // `beginsLine`: the stretch begins at a line start, not inside a line.
  void Decode(CharsView stretch, bool last, bool beginsLine) {
    text_ = stretch;
    last_ = last;
    // (the lines are looked at for Content-Type headers from the first that begins here)
    unread_ = beginsLine ? 0 : std::min(text_.size(), LineEndFrom(text_, 0) + 1);
    ScanUpTo(text_.size());
    HandOn();  // (a run that goes on may have taken the whole stretch)
    if (!last) {
      // Every code after this stretch lies behind its Content-Type lines, so their charsets are
      // taken up now, and the next stretch is looked at from its start.
      FollowPartCharsets(text_.size());
      parts_.clear();
      nextPart_ = 0;
      lineOpenedWord_ = LineOpensWordBefore(text_.size());
    }
    atTextStart_ = false;
  }

  // Decodes `stretch`, which ends inside a long line, up to the first place at or after `from`
  // that its scan reaches between two codes, and hands the result on; returns that place.
  // Nothing decoded before it reads past it but to look, and what it looks at lies at most a few
  // codes on, well inside the stretch: the next stretch begins at that place as the scan of the
  // whole text goes on there. A run in a part's charset stops there and goes on in the next
  // stretch. An "=?" whose encoded word (or the words after it) may run on behind the stretch
  // stops the scan before it: the place is then that "=", or 0 when it begins the stretch.
  // Returns 0, decoding nothing, where a Content-Type line is in the stretch (the charset it
  // names is taken up as the scan passes it).
  size_t DecodeUpToScannedCut(CharsView stretch, bool beginsLine, size_t from) {
    text_ = stretch;
    last_ = false;
    unread_ = beginsLine ? 0 : std::min(text_.size(), LineEndFrom(text_, 0) + 1);
    FindPartCharsetsUpTo(text_.size());
    if (!parts_.empty()) {
      parts_.clear();
      return 0;
    }
    // A run of codes in a part's charset goes no further than the place looked for: it goes on
    // in the next stretch, from the place between two codes it has reached.
    runLimit_ = from;
    openEnded_ = true;
    const size_t i = ScanUpTo(from);
    HandOn();
    runLimit_ = npos;
    openEnded_ = false;
    stopped_ = false;
    if (i > 0) lineOpenedWord_ = LineOpensWordBefore(i);
    atTextStart_ = false;
    return i;
  }

 private:
  // Decodes the stretch from its start as far as `end`, or a few characters past it where a code
  // or a run of them begun before it goes on; returns where the scan stands.
  size_t ScanUpTo(size_t end) {
    size_t i = 0;
    // (a run of codes that the stretch before ended in goes on here)
    if (runGoesOn_) i = DecodeCharsetRun(0);
    while (i < end) {
      // (nothing decodes into more characters than it was read from)
      const size_t handOnAt = std::min(end, i + HandOnLength);
      const CharsView ahead = text_.substr(0, handOnAt);
      while (i < handOnAt) {
        if (text_[i] != EqualsSign) {
          const size_t equals = std::min(handOnAt, ahead.find(EqualsSign, i));
          text_.AppendTo(out_, i, equals - i);
          i = equals;
          if (i == handOnAt) break;
        }
        i = DecodeEquals(i);
        if (stopped_) return i;
      }
      HandOn();
    }
    return i;
  }

  // The "=" at `pos`: an encoded word, a code, a soft line break, or itself. Returns where the
  // search goes on.
  size_t DecodeEquals(size_t pos) {
    if (pos + 1 < text_.size() && text_[pos + 1] == QuestionMark) {
      bool ranOut = false;
      if (auto word = EncodedWordAt(text_, pos, ranOut))
        return DecodeEncodedWords(std::move(*word));
      if (ranOut && openEnded_) return StopAt(pos);
    }
    const size_t breakLength =
        variant_ == HexCodeVariant::Txt ? LineBreakLengthAt(text_, pos + 1) : 0;
    // "=" directly before a line break reads as code 0, as it does before CR LF; a bare LF
    // would otherwise be passed over and the first letter of the next line taken for a code.
    const int code = breakLength > 0 ? 0 : ReadCode(text_, pos);
    if (variant_ == HexCodeVariant::Txt && (code == 10 || code == 13)) {
      // a code for a line break gives a real line break, which the reflow then weighs; a
      // character outside the code page can be no digit of it and is never swallowed with it
      out_ += CrLf();
      return CodeEndWithinCodePage(text_, pos);
    }
    if (IsCharacterCode(code)) {
      FollowPartCharsets(pos);
      return partCharset_ != nullptr ? DecodeCharsetRun(pos) : DecodeUtf8Sequence(pos, code);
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

  // The "=" at `pos`, directly before a line break of `breakLength` characters (TXT variant). The
  // "=" that ends "?=" on a line that opens an encoded word is kept with its break, so that a word
  // too malformed to decode never swallows the next header line.
  SoftBreak SoftBreakAt(size_t pos, size_t breakLength) const {
    if (pos == 0 && atTextStart_) return SoftBreak::None;
    // (an "=" at the start of a later stretch follows an LF or a "?" that ends no word)
    if (pos > 0 && text_[pos - 1] == QuestionMark && LineOpensWordBefore(pos - 1)) {
      return SoftBreak::None;
    }
    const size_t nextLine = pos + 1 + breakLength;
    const bool quoted = !prestring_.empty() && LineIsQuoted(text_, nextLine, prestring_);
    return quoted ? SoftBreak::KeepBreak : SoftBreak::Whole;
  }

  // Behind the soft line breaks from `pos` on that go whole (none in the HTML variant), up to a
  // line where another part's charset starts.
  size_t SkipSoftBreaks(size_t pos) {
    if (variant_ != HexCodeVariant::Txt) return pos;
    while (pos < text_.size() && text_[pos] == EqualsSign) {
      const size_t breakLength = LineBreakLengthAt(text_, pos + 1);
      if (breakLength == 0 || SoftBreakAt(pos, breakLength) != SoftBreak::Whole) break;
      const size_t nextLine = pos + 1 + breakLength;
      if (PartStartsBy(nextLine)) break;
      pos = nextLine;
    }
    return pos;
  }

  // The code `lead` at `pos` and the codes after it, when they form a UTF-8 sequence, become its
  // character; otherwise the code stands for its ANSI character alone.
  size_t DecodeUtf8Sequence(size_t pos, int lead) {
    const size_t length = Utf8SequenceLength(lead);
    if (length > 0) {
      char32_t ch = Utf8LeadBits(lead, length);
      size_t next = pos + 1 + CodeWidth;
      size_t index = 1;
      for (; index < length; ++index) {
        next = SkipSoftBreaks(next);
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

  // A run of codes from `pos` on, read as bytes in the part's charset: the codes, the ASCII
  // characters between them (each its own byte), and after the last code as many characters as
  // complete its character. A byte that is no part of a character keeps its ANSI meaning: a code
  // its ANSI character, any other character itself.
  //
  // A run that reaches the end of a stretch that is not the last (cut inside a paragraph of soft
  // line breaks) goes on in the next stretch, which then begins with it: the characters whose
  // bytes have all come are decoded, the other bytes are carried. Positions in a run count from
  // the start of what was carried, so that each byte's source is known however the run was cut.
  size_t DecodeCharsetRun(size_t pos) {
    runBytes_.swap(carriedBytes_);
    runEnds_.swap(carriedEnds_);
    carriedBytes_.clear();
    carriedEnds_.clear();
    const size_t carriedCount = runBytes_.size();
    const size_t carried = runEnds_.empty() ? 0 : runEnds_.back();  // their length in the source
    size_t lastCode = carriedLastCode_;
    carriedLastCode_ = npos;
    bool reachedEnd = true;
    size_t next = pos;
    const size_t runEnd = std::min(text_.size(), runLimit_);
    while (next < runEnd) {
      const char32_t ch = text_[next];
      if (ch == EqualsSign) {
        const int code = CharacterCodeAt(text_, next);
        if (code < 0) {
          const size_t behind = SkipSoftBreaks(next);
          if (behind == next) {
            reachedEnd = false;
            break;
          }
          next = behind;
          continue;
        }
        lastCode = runBytes_.size();
        runBytes_.push_back(static_cast<char>(code));
        next += 1 + CodeWidth;
      } else if (ch < FirstNonAscii && ch != Cr && ch != Lf) {
        runBytes_.push_back(static_cast<char>(ch));
        ++next;
      } else {
        reachedEnd = false;
        break;
      }
      runEnds_.push_back(carried + next);
    }
    const bool goesOn = reachedEnd && !last_;
    runGoesOn_ = goesOn;
    const size_t kept =
        lastCode == npos ? 0 : std::min(runBytes_.size(), lastCode + 1 + MaxCompletingBytes);
    // (going on, a character is decoded once the longest sequence it can take has come)
    const size_t decodable =
        goesOn ? (kept > Charset::MaxSequenceLength ? kept - Charset::MaxSequenceLength + 1 : 0)
               : kept;

    size_t index = 0;
    while (lastCode != npos && index <= lastCode && index < decodable) {
      if (out_.size() >= HandOnLength) HandOn();  // (a run may be the whole text)
      const size_t before = out_.size();
      const std::string_view rest = std::string_view(runBytes_).substr(index, kept - index);
      const size_t length = partCharset_->DecodeFirst(rest, out_).Length;
      const size_t sourceBegin = index == 0 ? pos : runEnds_[index - 1];
      const size_t sourceEnd = runEnds_[index + length - 1];
      if (out_.size() - before > sourceEnd - sourceBegin) {
        // a charset that writes a byte as several characters would make the text longer
        out_.resize(before);
        out_.push_back(AnsiChar(static_cast<unsigned char>(runBytes_[index])));
        ++index;
        continue;
      }
      index += length;
    }
    if (goesOn) {
      const size_t base = index == 0 ? pos : runEnds_[index - 1];
      carriedBytes_.assign(runBytes_, index);
      for (size_t k = index; k < runEnds_.size(); ++k) carriedEnds_.push_back(runEnds_[k] - base);
      carriedLastCode_ = lastCode != npos && lastCode >= index ? lastCode - index : npos;
      return next;  // (the stretch's end, or the place a run goes no further than)
    }
    // Bytes carried from the stretch before that no character took lie behind the run's last
    // code: ASCII characters, which stand for themselves.
    for (; index < carriedCount; ++index)
      out_.push_back(static_cast<unsigned char>(runBytes_[index]));
    if (index == 0) return pos;
    const size_t end = runEnds_[index - 1];
    return end > carried ? end - carried : pos;
  }

  // The encoded word `first` and the words that follow it with nothing but white space between:
  // that white space goes, and words of one encoding are decoded together. Only a group's bytes
  // are held, so that a run of millions of words needs no record of each.
  size_t DecodeEncodedWords(EncodedWord first) {
    if (!Decodes(first)) {
      text_.AppendTo(out_, first.Begin, first.End - first.Begin);
      return first.End;
    }
    if (openEnded_) {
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
      Charset& charset = CharsetFor(groupFirst.Label);
      std::string joined;  // (their bytes, once a second word has come)
      size_t end = groupFirst.End;
      std::optional<EncodedWord> next;
      bool ranOut = false;
      while ((next = NextWord(end, ranOut)) &&
             CharsetFor(next->Label).Encoding() == charset.Encoding()) {
        if (end == groupFirst.End) joined = *groupFirst.Bytes;
        joined += *next->Bytes;
        end = next->End;
      }
      AppendWordGroup(charset, groupFirst, end, joined);
      if (!next) return end;
      groupFirst = std::move(*next);
    }
  }

  // The encoded word that follows the one ending at `end` behind white space, if it decodes;
  // `ranOut` as for EncodedWordAt, and set too where the white space runs to the stretch's end.
  std::optional<EncodedWord> NextWord(size_t end, bool& ranOut) {
    const size_t next = SkipFoldingWhiteSpace(end);
    ranOut = next == text_.size();
    if (ranOut) return std::nullopt;
    auto following = EncodedWordAt(text_, next, ranOut);
    if (!following || !Decodes(*following)) return std::nullopt;
    return following;
  }

  // Whether a word's text is well-formed and its charset known.
  bool Decodes(const EncodedWord& word) {
    return word.Bytes.has_value() && CharsetFor(word.Label).Known();
  }

  // The words of one encoding from `first` to the one that ends at `end`, whose bytes `joined`
  // holds when there are several: decoded together, so that a character split between two words
  // comes out whole; when the joined bytes are invalid, each word on its own, and a word that
  // does not decode as it was written.
  void AppendWordGroup(Charset& charset, const EncodedWord& first, size_t end,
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

  // One word on its own: decoded, or as it was written.
  void AppendWord(Charset& charset, const EncodedWord& word) {
    if (!AppendDecoded(charset, *word.Bytes, word.Begin, word.End)) {
      text_.AppendTo(out_, word.Begin, word.End - word.Begin);
    }
  }

  // Appends `bytes` decoded, if they are valid and no longer than the source they replace.
  bool AppendDecoded(Charset& charset, const std::string& bytes, size_t sourceBegin,
                     size_t sourceEnd) {
    if (bytes.size() >= Charset::LongRunPiece) {
      // (a long run of words is decoded and handed on a piece at a time, not held decoded)
      HandOn();
      const auto put = [this](std::u32string_view chars) { next_.Put(chars); };
      return charset.DecodeValidInPieces(bytes, sourceEnd - sourceBegin, put).has_value();
    }
    const std::optional<Text> decoded = charset.DecodeValid(bytes);
    if (!decoded || decoded->size() > sourceEnd - sourceBegin) return false;
    out_ += *decoded;
    return true;
  }

  // Stops the scan before the "=" at `pos`, whose reading may depend on what follows the stretch.
  size_t StopAt(size_t pos) {
    stopped_ = true;
    return pos;
  }

  // An "=?" opens an encoded word somewhere on the line before `pos` (the "?" may be the one at
  // `pos`, or the first of the next stretch), in this stretch or before it.
  bool LineOpensWordBefore(size_t pos) const {
    size_t i = pos;
    for (; i > 0 && text_[i - 1] != Lf; --i) {
      if (i < text_.size() && text_[i - 1] == EqualsSign && text_[i] == QuestionMark) return true;
    }
    return i == 0 && lineOpenedWord_;
  }

  // Hands on what has been decoded.
  void HandOn() {
    if (out_.empty()) return;
    next_.Put(out_);
    out_.clear();
  }

  // Behind the blanks, tabs and folded line breaks (a break followed by a blank or tab) at `pos`.
  size_t SkipFoldingWhiteSpace(size_t pos) const {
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

  // The charset a label names, opened once for the whole pass.
  Charset& CharsetFor(const std::string& label) {
    const std::string encoding = EncodingOfLabel(label);
    auto found = charsets_.find(encoding);
    if (found == charsets_.end()) found = charsets_.emplace(encoding, Charset(label)).first;
    return found->second;
  }

  // Looks at the lines that start up to `pos` for Content-Type lines, once each.
  void FindPartCharsetsUpTo(size_t pos) {
    while (unread_ <= pos && unread_ < text_.size()) {
      size_t lineEnd = LineEndFrom(text_, unread_);
      if (const auto header = ContentTypeAt(text_, unread_)) {
        lineEnd = header->End;
        if (lineEnd < text_.size()) parts_.push_back({lineEnd + 1, header->Charset});
      }
      unread_ = lineEnd + 1;
    }
  }

  // Whether a part's charset that has not been taken up starts at or before `pos`.
  bool PartStartsBy(size_t pos) {
    FindPartCharsetsUpTo(pos);
    return nextPart_ < parts_.size() && parts_[nextPart_].Start <= pos;
  }

  // Takes up the charset of each Content-Type line that `pos` has passed. With none, with
  // US-ASCII, UTF-8 or a charset not known, codes are read as UTF-8 sequences and ANSI
  // characters.
  void FollowPartCharsets(size_t pos) {
    FindPartCharsetsUpTo(pos);
    while (nextPart_ < parts_.size() && parts_[nextPart_].Start <= pos) {
      const std::string& label = parts_[nextPart_++].Label;
      partCharset_ = nullptr;
      if (ReadsCodesAsUtf8(label)) continue;
      Charset& charset = CharsetFor(label);
      if (charset.Known()) partCharset_ = &charset;
    }
  }

  CharsView text_;  // the stretch being decoded
  const HexCodeVariant variant_;
  const Text prestring_;
  bool atTextStart_ = true;  // the stretch begins the text
  TextSink& next_;
  Text out_;                        // decoded, not yet handed on
  std::vector<PartCharset> parts_;  // the parts' charsets found so far, in order
  size_t unread_ = 0;               // the start of the first line not yet looked at for them
  size_t nextPart_ = 0;             // the first of them not yet taken up
  Charset* partCharset_ = nullptr;  // none: codes read as UTF-8 sequences and ANSI characters
  std::map<std::string, Charset> charsets_;  // by encoding
  std::string runBytes_;                     // the bytes of a charset run
  std::vector<size_t> runEnds_;              // where each of them ends in the run
  bool last_ = false;                        // the stretch ends the text
  // A run that goes on in the next stretch: its bytes not yet decoded, where each ends counted
  // from the start of the first, and the index of its last code among them (npos: none).
  std::string carriedBytes_;
  std::vector<size_t> carriedEnds_;
  size_t carriedLastCode_ = npos;
  bool runGoesOn_ = false;
  size_t runLimit_ = npos;  // a run goes no further than this
  // The stretch ends where the text goes on unseen, not at a safe cut or the text's end: encoded
  // words that may run on behind it stop the scan before them. The scan has stopped.
  bool openEnded_ = false;
  bool stopped_ = false;
  // The line that the stretch begins inside holds "=?" before it.
  bool lineOpenedWord_ = false;
};

// ---- Safe cuts

namespace {

// Whether nothing that the text before a cut just before `at` holds is read across the cut: no
// "=" among the three characters before it (no code is cut off, goes on behind it or takes in
// what follows) and no "?" right before it (no "?=" is split, and the rule that keeps the break of
// one does not look back across the cut). Where `text` begins less than three characters before
// `at`, what stood before it was weighed so at an earlier cut.
bool CodesEndBefore(CharsView text, size_t at) {
  const size_t first = at > CodeWidth + 1 ? at - (CodeWidth + 1) : 0;
  if (text.substr(first, at - first).find(EqualsSign) != npos) return false;
  return at == 0 || text[at - 1] != QuestionMark;
}

// A line that ends in this may be joined to the next one, or have its code read there.
bool EndsInEquals(CharsView line) {
  return !line.empty() && line.back() == EqualsSign;
}

// Whether a run of folding white space behind an encoded word can reach the end of `line`: the
// line ends in "?=" and blanks or tabs, or holds nothing but blanks and tabs and the line before
// it can (`lineBeforeFolds`).
bool FoldsToEnd(CharsView line, bool lineBeforeFolds) {
  size_t end = line.size();
  while (end > 0 && IsBlankOrTab(line[end - 1])) --end;
  if (end == 0) return !line.empty() && lineBeforeFolds;
  return end >= 2 && line[end - 2] == QuestionMark && line[end - 1] == EqualsSign;
}

// Whether `line` belongs to a Content-Type header: it starts one, or goes on with a blank or a tab
// after a line of one (`lineBeforeInHeader`).
bool InContentTypeHeader(CharsView line, bool lineBeforeInHeader) {
  if (!line.empty() && IsBlankOrTab(line[0])) return lineBeforeInHeader;
  return HoldsWordAt(line, 0, "content-type:");
}

}  // namespace

HexCodePass::HexCodePass(HexCodeVariant variant, const Text& prestring, TextSink& next,
                         size_t scannedCutLength)
    : next_(next),
      decoder_(std::make_unique<HexCodeDecoder>(variant, prestring, next)),
      prestring_(prestring),
      scannedCutLength_(scannedCutLength),
      held_(scannedCutLength) {}

HexCodePass::~HexCodePass() = default;

void HexCodePass::Put(std::u32string_view piece) {
  if (held_.empty()) {
    // (the first piece: what goes to the decoder is read from it without a copy)
    const size_t cut = DecodeAsFarAsFound(piece, FindLastSafeCut(piece));
    held_.append(piece.substr(cut));
    return;
  }
  held_.append(piece);
  held_.Compact();
  const CharsView held = held_.View();
  const size_t cut = DecodeAsFarAsFound(held, FindLastSafeCut(held));
  if (cut == 0) return;
  // what is left lies behind the last safe cut, so each character is moved once at most
  held_.erase_front(cut);
}

size_t HexCodePass::DecodeAsFarAsFound(CharsView text, size_t cut) {
  if (scannedCutFrom_ > 0) {
    const size_t from = scannedCutFrom_;
    scannedCutFrom_ = 0;
    const size_t found = decoder_->DecodeUpToScannedCut(text, heldBeginsLine_, from);
    if (found > 0) {
      MoveTo(text, found);
      return found;
    }
    // (a Content-Type line before the cut `cut` is gone from the next stretch)
    if (cut == 0) scannedCutsRefused_ = true;
  }
  if (cut > 0) DecodeUpTo(text, cut);
  return cut;
}

// Decodes `text` up to the safe cut `cut`.
void HexCodePass::DecodeUpTo(CharsView text, size_t cut) {
  decoder_->Decode(text.substr(0, cut), false, heldBeginsLine_);
  MoveTo(text, cut);
}

// The positions of the search for cuts count from `cut` on.
void HexCodePass::MoveTo(CharsView text, size_t cut) {
  heldBeginsLine_ = text[cut - 1] == Lf;
  if (lineStart_ < cut) {
    // a cut inside the line that is searched for its LF: the rest of it is held
    lineStart_ = cut;
    lineCut_ = true;
    insideFrom_ = 0;
    wordsSearched_ = 0;
    lineOpensWord_ = false;
  }
  lineStart_ -= cut;
  searched_ -= cut;
}

void HexCodePass::Finish() {
  decoder_->Decode(held_.View(), true, heldBeginsLine_);
  held_.clear();
  next_.Finish();
}

void HexCodePass::FinishWith(std::u32string_view piece) {
  if (!held_.empty()) {
    Put(piece);
    Finish();
    return;
  }
  decoder_->Decode(piece, true, heldBeginsLine_);
  next_.Finish();
}

// A cut is safe when nothing decided before it reads past it, so that the text before it decodes
// alone as it does in the whole text. Every rule reads no further than the LF of the line it
// starts on, but for these, which a cut at a line start must not follow:
// - a line that ends in "=" (a soft line break looks at the next line, a UTF-8 sequence or a run
//   in a part's charset goes on across it, the code of an "=" before a bare LF reads the next
//   line's first character);
// - when the new line begins with a blank or a tab: a line that folding white space behind an
//   encoded word can reach the end of (the words around it are joined), and a line of a
//   Content-Type header (the header goes on in the new line).
// So that a paragraph of soft-broken lines is not held whole, a line that ends in "=" may instead
// be cut just before that "=" (see CutsBeforeFinalEquals): the decoder reaches it from its main
// loop, and the next stretch begins with it and its line break, which it reads as it would in the
// whole text, the line after them being in that stretch too.
size_t HexCodePass::FindLastSafeCut(CharsView text) {
  size_t cut = 0;
  while (true) {
    if (!cutWeighed_) {
      if (lineStart_ == text.size()) break;
      cutWeighed_ = true;
      const bool folded = IsBlankOrTab(text[lineStart_]);
      lineStartCuts_ = !lineJoins_ && !(folded && (lineFolds_ || lineInHeader_));
      if (lineStartCuts_) cut = lineStart_;
    }
    const size_t lf = LineEndFrom(text, searched_);
    if (lf == text.size()) {
      searched_ = text.size();
      if (const size_t inside = CutInsideLine(text); inside > 0) cut = inside;
      break;
    }
    if (const size_t beforeEquals = NoteLine(text, lf); beforeEquals > 0) cut = beforeEquals;
    lineStart_ = lf + 1;
    searched_ = lineStart_;
    cutWeighed_ = false;
  }
  return cut;
}

size_t HexCodePass::NoteLine(CharsView text, size_t lf) {
  size_t end = lf;
  if (end > lineStart_ && text[end - 1] == Cr) --end;
  const CharsView line = text.substr(lineStart_, end - lineStart_);
  const bool cut = lineCut_;
  lineCut_ = false;
  insideCutsRefused_ = false;
  scannedCutsRefused_ = false;
  insideFrom_ = 0;
  lineBlanks_ = 0;
  wordsSearched_ = 0;
  lineOpensWord_ = false;
  lineJoins_ = EndsInEquals(line);
  if (cut) {
    // Of a line cut inside only the rest is held. Its start made it no header line, and an
    // encoded word whose white space may run to its end lies in the rest: a cut is made behind
    // decided words only.
    size_t blank = 0;
    while (blank < line.size() && IsBlankOrTab(line[blank])) ++blank;
    const bool blanks = blank == line.size();
    lineFolds_ = !blanks && FoldsToEnd(line, false);
    lineInHeader_ = false;
    if (!lineJoins_ || line.size() < 2) return 0;
    return CodesEndBefore(line, line.size() - 1) ? end - 1 : 0;
  }
  lineFolds_ = FoldsToEnd(line, lineFolds_);
  const bool inHeader = InContentTypeHeader(line, lineInHeader_);
  lineInHeader_ = inHeader;
  if (inHeader || !lineJoins_ || !CutsBeforeFinalEquals(line)) return 0;
  return end - 1;
}

// A line far longer than any rule reads across may be cut inside, before a character `c` when:
// - nothing reads the line from its start (a Content-Type header, whose end and charset are read
//   up to the LF), and the cut lies behind its blanks and tabs at the start and the prestring
//   after them (the quoted-line test of a soft line break before it, and folding white space
//   behind an encoded word on the line before, read those), or inside those blanks and tabs
//   while nothing else has come of the line and none of that reads them;
// - no "=?" stands on the line (or its rest) before the cut: no encoded word runs across it;
// - no "=" stands among the three characters before it (no code is cut off or runs on behind
//   it), no "?" right before it, and no CR (a CR LF is never split).
// A run of codes in a part's charset goes on across the cut: the decoder carries it over, and
// whether the line opened an encoded word before it, for the rule that keeps the break of a
// "?=". The next stretch then begins inside the line. Returns the last such cut near the end, or
// 0, asking the decoder for a place where there is none or an "=?" stands before it.
size_t HexCodePass::CutInsideLine(CharsView text) {
  if (insideCutsRefused_ || text.size() - lineStart_ < LongLineLength) return 0;
  const CharsView line = text.substr(lineStart_);  // (of a line cut inside, the rest)
  if (!lineCut_ && insideFrom_ == 0) {
    // the line's start
    if (InContentTypeHeader(line, lineInHeader_)) {
      insideCutsRefused_ = true;
      return 0;
    }
    while (lineBlanks_ < line.size() && IsBlankOrTab(line[lineBlanks_])) ++lineBlanks_;
    if (lineBlanks_ == line.size()) {
      // Blanks and tabs only, so far: they may be cut where nothing on the line before reads
      // them, as no rule on this line reads them from behind them.
      return lineStartCuts_ ? lineStart_ + line.size() - 1 : 0;
    }
    insideFrom_ = lineBlanks_ + prestring_.size() + 1;
  }
  // (a few characters from the end are enough to find a cut in any text that has one)
  constexpr size_t Look = 64;
  const size_t lowest = std::max({insideFrom_, CodeWidth + 1, line.size() - Look});
  size_t c = line.size() - 1;
  for (; c > lowest; --c) {
    if (CodesEndBefore(line, c) && line[c - 1] != Cr) break;
  }
  // "=?" before the cut, looked for in what has not been looked at yet
  for (size_t i = std::max<size_t>(wordsSearched_, 1); !lineOpensWord_ && i < c; ++i) {
    lineOpensWord_ = line[i] == QuestionMark && line[i - 1] == EqualsSign;
  }
  wordsSearched_ = std::max(wordsSearched_, c);
  if (c > lowest && !lineOpensWord_) return lineStart_ + c;
  // None near the end, or an encoded word may run across it: once the line is very long, the
  // decoder is asked to find a place as its scan goes, a few codes' length from the end.
  if (scannedCutsRefused_ || line.size() < insideFrom_ + Look + scannedCutLength_) return 0;
  scannedCutFrom_ = lineStart_ + line.size() - Look;
  return 0;
}

// Before the final "=" of a line, nothing that the decoder reads runs across the cut when:
// - no "=" stands among the three characters before it: no code reads it or is cut off (a code
//   for a line break takes no more than its own three characters), and no UTF-8 sequence of
//   codes goes on behind it;
// - no "?" stands right before it: an encoded word never ends in it, and the rule that keeps the
//   break of a "?=" does not look back across the cut;
// - it is not of a Content-Type header (the header's end and its charset are read up to the LF);
// - whether the line is quoted reads as much of it without the "=" as with it: the prestring
//   behind the leading blanks ends before the "=", or differs from the line there.
// A run of codes in a part's charset goes on across soft line breaks, and so across the cut: the
// decoder carries it into the next stretch.
bool HexCodePass::CutsBeforeFinalEquals(CharsView line) const {
  if (line.size() <= 1 + CodeWidth) return false;
  const size_t equals = line.size() - 1;
  if (!CodesEndBefore(line, equals)) return false;
  size_t quote = 0;
  while (quote < equals && line[quote] == Blank) ++quote;
  return quote + prestring_.size() <= equals || prestring_[equals - quote] != EqualsSign;
}

namespace {

// `text` decoded by the pass fed it whole.
void DecodeWhole(HexCodeVariant variant, const Text& prestring, Text& text) {
  TextCollector out;
  out.text.reserve(text.size());  // (the decoded text is never longer)
  HexCodePass(variant, prestring, out).FinishWith(text);
  text = std::move(out.text);
}

}  // namespace

void DecodeHexCodesTxt(Text& text, const Text& prestring) {
  DecodeWhole(HexCodeVariant::Txt, prestring, text);
}

void DecodeHexCodesHtml(Text& text) {
  DecodeWhole(HexCodeVariant::Html, Text(), text);
}

}  // namespace sorvane
