// The charsets of mail parts: below a Content-Type line that names a charset, codes are read as
// bytes in that charset, a run of codes and the ASCII characters between them at a time, also
// across soft line breaks.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "hexcodes/decoder.h"
#include "text/ascii.h"

namespace sorvane::hexcodes {
namespace {

constexpr char32_t Quote = U'"';

// After the last code of a run in a part's charset, at most this many characters more are read to
// complete its character: the longest character of those charsets takes four bytes.
constexpr size_t MaxCompletingBytes = 3;

// Whether the codes of a part whose Content-Type names `label` are read as UTF-8 sequences and
// ANSI characters, as they are where no part has named a charset: it names none, US-ASCII (which
// says nothing about bytes above 127) or UTF-8.
bool ReadsCodesAsUtf8(const std::string& label) {
  return label.empty() || NamesUsAscii(label) || EncodingOfLabel(label) == "utf-8";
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
  if (AsciiLower(first) != U'c' || !HoldsWordAt(text, lineStart, ContentTypeName)) {
    return std::nullopt;
  }
  size_t end = LineEndFrom(text, lineStart);
  while (end + 1 < text.size() && IsBlankOrTab(text[end + 1])) end = LineEndFrom(text, end + 1);
  return ContentTypeHeader{end, CharsetParameter(text, lineStart + ContentTypeName.size(), end)};
}

}  // namespace

size_t HexCodeDecoder::DecodeCharsetRun(size_t pos) {
  run_.Bytes.swap(carried_.Bytes);
  run_.Ends.swap(carried_.Ends);
  carried_.Bytes.clear();
  carried_.Ends.clear();
  const size_t carriedCount = run_.Bytes.size();
  const size_t carried = run_.Ends.empty() ? 0 : run_.Ends.back();  // their length in the source
  size_t lastCode = carried_.LastCode;
  carried_.LastCode = npos;
  bool reachedEnd = true;
  size_t next = pos;
  const size_t runEnd = std::min(text_.size(), scannedCut_.RunLimit);
  while (next < runEnd) {
    const char32_t ch = text_[next];
    if (ch == EqualsSign) {
      const int code = CharacterCodeAt(text_, next);
      if (code < 0) {
        const size_t behind = SkipSoftBreaks(next, true);
        if (behind == next) {
          reachedEnd = false;
          break;
        }
        next = behind;
        continue;
      }
      lastCode = run_.Bytes.size();
      run_.Bytes.push_back(static_cast<char>(code));
      next += 1 + CodeWidth;
    } else if (ch < FirstNonAscii && ch != Cr && ch != Lf) {
      run_.Bytes.push_back(static_cast<char>(ch));
      ++next;
    } else {
      reachedEnd = false;
      break;
    }
    run_.Ends.push_back(carried + next);
  }
  const bool goesOn = reachedEnd && !last_;
  carried_.GoesOn = goesOn;
  const size_t kept =
      lastCode == npos ? 0 : std::min(run_.Bytes.size(), lastCode + 1 + MaxCompletingBytes);
  // (going on, a character is decoded once the longest sequence it can take has come)
  const size_t decodable =
      goesOn ? (kept > Charset::MaxSequenceLength ? kept - Charset::MaxSequenceLength + 1 : 0)
             : kept;

  size_t index = 0;
  while (lastCode != npos && index <= lastCode && index < decodable) {
    out_.HandOnWhenFull();  // (a run may be the whole text)
    const size_t before = out_.size();
    const std::string_view rest = std::string_view(run_.Bytes).substr(index, kept - index);
    const size_t length = parts_.Current->DecodeFirst(rest, out_.text()).Length;
    const size_t sourceBegin = index == 0 ? pos : run_.Ends[index - 1];
    const size_t sourceEnd = run_.Ends[index + length - 1];
    if (out_.size() - before > sourceEnd - sourceBegin) {
      // a charset that writes a byte as several characters would make the text longer
      out_.resize(before);
      out_.push_back(AnsiChar(static_cast<unsigned char>(run_.Bytes[index])));
      ++index;
      continue;
    }
    index += length;
  }
  if (goesOn) {
    const size_t base = index == 0 ? pos : run_.Ends[index - 1];
    carried_.Bytes.assign(run_.Bytes, index);
    for (size_t k = index; k < run_.Ends.size(); ++k) carried_.Ends.push_back(run_.Ends[k] - base);
    carried_.LastCode = lastCode != npos && lastCode >= index ? lastCode - index : npos;
    return next;  // (the stretch's end, or the place a run goes no further than)
  }
  // Bytes carried from the stretch before that no character took lie behind the run's last
  // code: ASCII characters, which stand for themselves.
  for (; index < carriedCount; ++index)
    out_.push_back(static_cast<unsigned char>(run_.Bytes[index]));
  if (index == 0) return pos;
  const size_t end = run_.Ends[index - 1];
  return end > carried ? end - carried : pos;
}

void HexCodeDecoder::FindPartCharsetsUpTo(size_t pos) {
  while (parts_.Unread <= pos && parts_.Unread < text_.size()) {
    size_t lineEnd = LineEndFrom(text_, parts_.Unread);
    if (const auto header = ContentTypeAt(text_, parts_.Unread)) {
      lineEnd = header->End;
      if (lineEnd < text_.size()) parts_.Found.push_back({lineEnd + 1, header->Charset});
    }
    parts_.Unread = lineEnd + 1;
  }
}

bool HexCodeDecoder::PartStartsBy(size_t pos) {
  FindPartCharsetsUpTo(pos);
  return parts_.Next < parts_.Found.size() && parts_.Found[parts_.Next].Start <= pos;
}

void HexCodeDecoder::FollowPartCharsets(size_t pos) {
  FindPartCharsetsUpTo(pos);
  while (parts_.Next < parts_.Found.size() && parts_.Found[parts_.Next].Start <= pos) {
    const std::string& label = parts_.Found[parts_.Next++].Label;
    parts_.Current = nullptr;
    if (ReadsCodesAsUtf8(label)) continue;
    parts_.Current = CharsetFor(label);
  }
}

}  // namespace sorvane::hexcodes
