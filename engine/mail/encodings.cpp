// A part's body decoded by its transfer encoding, and read as text in its charset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mail/headers.h"
#include "mail/reader.h"
#include "mail/textparts.h"

namespace sorvane::mail {
namespace {

constexpr int Base64Value(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

// What each byte is as a base64 digit: its value, or one of these.
constexpr unsigned char NoDigit = 0xFF;
constexpr unsigned char WhiteDigit = 0xFE;  // passed over
constexpr unsigned char PadDigit = 0xFD;    // "="

constexpr std::array<unsigned char, 256> Base64Table() {
  std::array<unsigned char, 256> table{};
  for (unsigned char& value : table) value = NoDigit;
  for (int ch = 0; ch < 256; ++ch) {
    const int value = Base64Value(static_cast<char>(ch));
    if (value >= 0) table[static_cast<size_t>(ch)] = static_cast<unsigned char>(value);
  }
  table[' '] = WhiteDigit;
  table['\t'] = WhiteDigit;
  table['='] = PadDigit;
  return table;
}

constexpr std::array<unsigned char, 256> Base64Digits = Base64Table();
constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The digits of the group `part` holds, as they were written.
std::string GroupDigits(const Part& part) {
  std::string digits;
  for (unsigned k = part.digits; k-- > 0;)
    digits.push_back(Base64Alphabet[part.bits >> (6 * k) & 0x3F]);
  return digits;
}

void Append(Part& part, bool holds, std::string_view bytes) {
  part.size += bytes.size();
  if (holds) part.bytes += bytes;
}

}  // namespace

// The bytes of the group cut short by padding or by the end: what its digits give, or, of a
// lone digit, the digit as it stands.
void EndBase64Group(Part& part, bool holds) {
  if (part.digits >= 2) {
    const unsigned bits = part.bits << (6 * (4 - part.digits));
    const char bytes[2] = {static_cast<char>(bits >> 16 & 0xFF),
                           static_cast<char>(bits >> 8 & 0xFF)};
    Append(part, holds, std::string_view(bytes, part.digits - 1));
  } else if (part.digits == 1) {
    Append(part, holds, GroupDigits(part));
  }
  part.bits = 0;
  part.digits = 0;
}

namespace {

// A line of a base64 body, or a piece of one that does not end it (`ends` false): its groups of
// four digits decoded; from a character that is no digit, or a digit after the padding, the
// rest of the body stays as it stands.
void DecodeBase64(Part& part, std::string_view line, bool holds, bool ends) {
  const std::string_view end = ends ? "\n" : "";
  if (part.broken) {
    Append(part, holds, line);
    Append(part, holds, end);
    return;
  }
  if (holds) part.bytes.reserve(part.bytes.size() + line.size() / 4 * 3 + 3);
  std::uint64_t count = 0;
  unsigned bits = part.bits;
  unsigned digits = part.digits;
  bool padded = part.padded;  // (kept apart: the loop's writes of bytes could alias the part's)
  // what this line has decoded so far, and the group not yet complete, into the part
  const auto keep = [&] {
    part.size += count;
    part.bits = bits;
    part.digits = digits;
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char value = Base64Digits[static_cast<unsigned char>(line[i])];
    if (value < 64 && !padded) {
      bits = bits << 6 | value;
      if (++digits == 4) {
        if (holds) {
          const char group[3] = {static_cast<char>(bits >> 16 & 0xFF),
                                 static_cast<char>(bits >> 8 & 0xFF),
                                 static_cast<char>(bits & 0xFF)};
          part.bytes.append(group, 3);
        }
        count += 3;
        bits = 0;
        digits = 0;
      }
      continue;
    }
    if (value == WhiteDigit) continue;
    if (value == PadDigit && (padded || digits >= 2)) {
      // padding ends the data: the group it ends gives its bytes, and no digit after it is read
      if (!padded) {
        keep();
        count = 0;
        EndBase64Group(part, holds);
        bits = 0;
        digits = 0;
      }
      padded = true;
      part.padded = true;
      continue;
    }
    // what cannot be read stays as it stands, from the group it breaks on
    keep();
    Append(part, holds, GroupDigits(part));
    part.bits = 0;
    part.digits = 0;
    part.broken = true;
    Append(part, holds, line.substr(i));
    Append(part, holds, end);
    return;
  }
  keep();
}

}  // namespace

namespace {

// A line of `part`'s body decoded by its transfer encoding, or a piece of one that does not end
// it (`ends` false; in such a piece every "=" has the two bytes after it): its bytes counted,
// and kept when `holds`.
void DecodeLine(Part& part, std::string_view line, bool holds, bool ends) {
  const auto take = [&part, holds](char byte) {
    ++part.size;
    if (holds) part.bytes.push_back(byte);
  };
  switch (part.encoding) {
    case TransferEncoding::AsItStands:
    case TransferEncoding::Unknown:
      Append(part, holds, line);
      if (ends) take('\n');
      return;
    case TransferEncoding::QuotedPrintable: {
      // trailing white space is the transport's, not the text's
      while (ends && !line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
      }
      const bool soft = !ends || (!line.empty() && line.back() == '=');
      if (soft && ends) line.remove_suffix(1);
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '=' && i + 2 < line.size() && HexValue(line[i + 1]) >= 0 &&
            HexValue(line[i + 2]) >= 0) {
          take(static_cast<char>(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2])));
          i += 2;
        } else {
          take(line[i]);
        }
      }
      if (!soft) take('\n');
      return;
    }
    case TransferEncoding::Base64:
      DecodeBase64(part, line, holds, ends);
      return;
  }
}

}  // namespace

void Reader::Decode(std::string_view line, bool ends) {
  Part& part = *part_;
  const bool holds = part.kind != Kind::Attachment;
  DecodeLine(part, line, holds, ends);
  if (holds) Hold(part, false);
}

// A body line of a part can be read in pieces unless its start may make it a boundary, a
// mailbox's "From " line or one of its quoted ">From " lines.
bool Reader::TakesLineInPieces(std::string_view start) const {
  return state_ == State::Body && part_ && !start.empty() && start[0] != '-' && start[0] != 'F' &&
         start[0] != '>';
}

void Reader::LinePiece(std::string_view piece) {
  Decode(piece, false);
  afterEmpty_ = false;
}

void Reader::LineEnd(std::string_view rest) {
  Decode(rest, true);
  afterEmpty_ = false;
}

// The bytes decoded so far handed to the holder: a few at a time, so that it is given pieces
// worth writing, or `all` of them.
void Reader::Hold(Part& part, bool all) {
  if (!all && part.bytes.size() < HandedLength) return;
  held_.Append(part.bytes);
  part.bytes.clear();
}

Text Reader::PartText(const Part& part) {
  std::string held;
  std::vector<char> buffer(std::size_t{1} << 16);
  held_.Rewind();
  while (const std::size_t count = held_.Read(buffer)) held.append(buffer.data(), count);
  const std::string& charset = part.type.Charset;
  if (source_ == MailSource::WindowText && (part.encoding == TransferEncoding::AsItStands ||
                                            part.encoding == TransferEncoding::Unknown)) {
    // the window's characters: below U+0100 they are the bytes the part was sent as
    Text chars = DecodeUtf8(held);
    bool bytes = true;
    for (const char32_t ch : chars) bytes = bytes && ch < 0x100;
    if (!bytes) return WithCrLfBreaks(chars);
    std::string raw;
    raw.reserve(chars.size());
    for (const char32_t ch : chars) raw.push_back(static_cast<char>(ch));
    return WithCrLfBreaks(DecodeInCharset(raw, charset, charsets_));
  }
  return WithCrLfBreaks(DecodeInCharset(held, charset, charsets_));
}

}  // namespace sorvane::mail
