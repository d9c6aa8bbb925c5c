// Reading bytes in a charset through its iconv conversion: every byte that is no part of a
// character is read as its Windows-1252 character, and reading goes on behind it.
#include "bytes/charsets.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace sorvane {

namespace {

constexpr char32_t FirstC1 = 0x80;
constexpr char32_t LastC1 = 0x9F;

}  // namespace

Charset::Converted Charset::Convert(std::string_view bytes, Text& out) {
  if (!HasLoneC1Bytes()) return ConvertAsTheSystemDoes(bytes, out);
  // The bytes are converted up to each byte that may stand alone as a C1 character: where the
  // conversion reaches it at a character's start, it is invalid; where a sequence begun before
  // it waits for more, it is one of that sequence's bytes.
  size_t at = 0;
  size_t from = 0;
  while (true) {
    size_t lone = from;
    while (lone < bytes.size() && !loneC1_[static_cast<unsigned char>(bytes[lone])]) ++lone;
    const Converted converted = ConvertAsTheSystemDoes(bytes.substr(at, lone - at), out);
    at += converted.Taken;
    if (at == lone || !converted.Incomplete || lone == bytes.size()) {
      return {at, at < lone && converted.Incomplete};
    }
    from = lone + 1;
  }
}

bool Charset::HasLoneC1Bytes() {
  if (loneC1State_ == LoneC1::NotLearned) LearnLoneC1Bytes();
  return loneC1State_ == LoneC1::Some;
}

void Charset::LearnLoneC1Bytes() {
  loneC1State_ = LoneC1::None;
  // (a single-byte charset's C1 characters are its own, and a UTF-16 or UTF-32 unit is no byte)
  if (unitLength_ != 1 || IsSingleByte()) return;
  Text decoded;
  for (char32_t byte = FirstC1; byte <= LastC1; ++byte) {
    const char single = static_cast<char>(byte);
    decoded.clear();
    Reset();
    if (ConvertAsTheSystemDoes(std::string_view(&single, 1), decoded).Taken != 1) continue;
    Finish(decoded);
    if (decoded.size() == 1 && decoded[0] >= FirstC1 && decoded[0] <= LastC1) {
      loneC1_[byte] = true;
      loneC1State_ = LoneC1::Some;
    }
  }
  Reset();
}

Charset::Converted Charset::ConvertAsTheSystemDoes(std::string_view bytes, Text& out) {
  const auto conversion = static_cast<iconv_t>(conversion_);
  char* in = const_cast<char*>(bytes.data());  // iconv reads through a non-const pointer
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    // Room for one character a byte, and a few more for a byte that stands for several.
    const size_t room = inLeft + 4;
    const size_t start = out.size();
    out.resize(start + room);
    char* outNext = reinterpret_cast<char*>(out.data() + start);
    size_t outLeft = room * sizeof(char32_t);
    const size_t result = iconv(conversion, &in, &inLeft, &outNext, &outLeft);
    const int error = errno;
    out.resize(start + room - outLeft / sizeof(char32_t));
    if (result != static_cast<size_t>(-1)) break;
    if (error == E2BIG) continue;
    return {bytes.size() - inLeft, error == EINVAL};
  }
  return {bytes.size() - inLeft, false};
}

void Charset::Reset() {
  iconv(static_cast<iconv_t>(conversion_), nullptr, nullptr, nullptr, nullptr);
}

void Charset::Finish(Text& out) {
  std::array<char32_t, MaxSequenceLength> held{};
  char* outNext = reinterpret_cast<char*>(held.data());
  size_t outLeft = held.size() * sizeof(char32_t);
  iconv(static_cast<iconv_t>(conversion_), nullptr, nullptr, &outNext, &outLeft);
  out.append(held.data(), held.size() - outLeft / sizeof(char32_t));
}

size_t Charset::AppendInvalidUnit(std::string_view bytes, Text& out) const {
  const size_t length = std::min(unitLength_, bytes.size());
  for (size_t i = 0; i < length; ++i) out.push_back(AnsiChar(static_cast<unsigned char>(bytes[i])));
  return length;
}

Text Charset::Decode(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  if (known_) Reset();
  DecodePiece(bytes, false, out);
  return out;
}

size_t Charset::DecodePiece(std::string_view bytes, bool more, Text& out) {
  if (!known_) {
    for (size_t at = 0; at < bytes.size();) at += AppendInvalidUnit(bytes.substr(at), out);
    return bytes.size();
  }
  if (IsSingleByte()) {
    const size_t start = out.size();
    out.resize(start + bytes.size());
    char32_t* next = out.data() + start;
    for (const char byte : bytes) {
      const char32_t ch = byteChars_[static_cast<unsigned char>(byte)];
      *next++ = ch != InvalidByte ? ch : AnsiChar(static_cast<unsigned char>(byte));
    }
    return bytes.size();
  }
  size_t at = 0;
  while (at < bytes.size()) {
    const Converted converted = Convert(bytes.substr(at), out);
    at += converted.Taken;
    if (at == bytes.size()) break;
    // A character that the piece ends inside is read with the next piece.
    if (more && converted.Incomplete && bytes.size() - at <= MaxSequenceLength) return at;
    // what the conversion holds back came before the invalid unit
    Finish(out);
    at += AppendInvalidUnit(bytes.substr(at), out);
  }
  if (!more) Finish(out);
  return at;
}

std::optional<Text> Charset::DecodeValid(std::string_view bytes) {
  if (!known_) return std::nullopt;
  Text out;
  out.reserve(bytes.size());
  if (IsSingleByte()) {
    for (const char byte : bytes) {
      const char32_t ch = byteChars_[static_cast<unsigned char>(byte)];
      if (ch == InvalidByte) return std::nullopt;
      out.push_back(ch);
    }
    return out;
  }
  Reset();
  if (Convert(bytes, out).Taken != bytes.size()) {
    Reset();
    return std::nullopt;
  }
  Finish(out);
  return out;
}

bool Charset::IsSingleByte() {
  if (singleBytes_ == SingleBytes::NotLearned) LearnSingleBytes();
  return singleBytes_ == SingleBytes::Learned;
}

void Charset::LearnSingleBytes() {
  singleBytes_ = SingleBytes::NotSingleByte;
  if (encoding_ == "windows-1252") {
    // the program's own code page, the five bytes it leaves unassigned included
    for (size_t byte = 0; byte < byteChars_.size(); ++byte) {
      byteChars_[byte] = AnsiChar(static_cast<int>(byte));
    }
    singleBytes_ = SingleBytes::Learned;
    return;
  }
  if (unitLength_ != 1) return;
  Text decoded;
  for (size_t byte = 0; byte < byteChars_.size(); ++byte) {
    const char single = static_cast<char>(byte);
    decoded.clear();
    Reset();
    const Converted converted = ConvertAsTheSystemDoes(std::string_view(&single, 1), decoded);
    if (converted.Taken == 1) {
      Finish(decoded);
      // a byte that stands for no character or for several takes the general way
      if (decoded.size() != 1) return;
      byteChars_[byte] = decoded[0];
    } else if (converted.Incomplete) {
      return;  // a byte that begins a longer sequence
    } else {
      byteChars_[byte] = InvalidByte;
    }
  }
  Reset();
  singleBytes_ = SingleBytes::Learned;
}

template <class Take>
bool Charset::ReadValidPieces(std::string_view bytes, size_t piece, Take&& take) {
  Text chars;
  if (IsSingleByte()) {
    for (size_t at = 0; at < bytes.size(); at += piece) {
      chars.clear();
      for (const char byte : bytes.substr(at, piece)) {
        const char32_t ch = byteChars_[static_cast<unsigned char>(byte)];
        if (ch == InvalidByte) return false;
        chars.push_back(ch);
      }
      take(std::u32string_view(chars));
    }
    return true;
  }
  Reset();
  size_t length = piece;
  for (size_t at = 0; at < bytes.size();) {
    const std::string_view rest = bytes.substr(at, length);
    chars.clear();
    const Converted converted = Convert(rest, chars);
    // (a character that the piece ends inside is read again at the front of the next one)
    const bool more = at + rest.size() < bytes.size();
    if (converted.Taken < rest.size() && !(converted.Incomplete && more)) {
      Reset();
      return false;
    }
    if (converted.Taken == 0) {
      length *= 2;  // (a sequence longer than a piece)
      continue;
    }
    length = piece;
    at += converted.Taken;
    if (at == bytes.size()) Finish(chars);
    take(std::u32string_view(chars));
  }
  return true;
}

std::optional<size_t> Charset::DecodeValidInPieces(
    std::string_view bytes, size_t most, const std::function<void(std::u32string_view)>& take,
    size_t piece) {
  if (!known_) return std::nullopt;
  size_t count = 0;
  const bool valid =
      ReadValidPieces(bytes, piece, [&count](std::u32string_view chars) { count += chars.size(); });
  if (!valid || count > most) return std::nullopt;
  ReadValidPieces(bytes, piece, take);
  return count;
}

Charset::Step Charset::DecodeFirst(std::string_view bytes, Text& out) {
  if (bytes.empty()) return {};
  if (known_ && IsSingleByte()) {
    const char32_t ch = byteChars_[static_cast<unsigned char>(bytes[0])];
    if (ch == InvalidByte) return {AppendInvalidUnit(bytes, out), false};
    out.push_back(ch);
    return {1, true};
  }
  const size_t start = out.size();
  if (known_) {
    // The shortest front of the bytes that converts whole into at least one character.
    const size_t longest = std::min(bytes.size(), MaxSequenceLength);
    for (size_t length = 1; length <= longest; ++length) {
      Reset();
      out.resize(start);
      const Converted converted = Convert(bytes.substr(0, length), out);
      if (converted.Taken == length) {
        Finish(out);
        if (out.size() > start) return {length, true};
      } else if (!converted.Incomplete) {
        break;
      }
    }
    Reset();
    out.resize(start);
  }
  return {AppendInvalidUnit(bytes, out), false};
}

}  // namespace sorvane
