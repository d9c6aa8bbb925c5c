// Charsets: labels resolved through the label table, bytes decoded by the system's iconv, every
// byte that is no part of a character read as its Windows-1252 character.
#include "bytes/charsets.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <utility>

#include "bytes/charsetlabels.h"

namespace sorvane {
namespace {

// The iconv name of each encoding of the label table, chosen to read bytes as browsers do. An
// encoding that iconv has no decoder for has none.
struct SystemEncoding {
  std::string_view Encoding;
  std::string_view SystemName;
};
constexpr std::array<SystemEncoding, 41> SystemEncodings = {{
    {"big5", "BIG5-HKSCS"},   // browsers read Big5 with the Hong Kong additions
    {"euc-jp", "EUC-JP-MS"},  // with the extensions that Windows-31J has, as browsers read it
    {"euc-kr", "CP949"},      // Windows-949, the superset browsers read
    {"gb18030", "GB18030"},
    {"gbk", "GB18030"},  // GBK (and GB2312) is read by the GB18030 decoder
    {"hz-gb-2312", ""},
    {"ibm866", "IBM866"},
    {"iso-2022-jp", "ISO-2022-JP"},
    {"iso-2022-kr", "ISO-2022-KR"},
    {"iso-8859-10", "ISO-8859-10"},
    {"iso-8859-13", "ISO-8859-13"},
    {"iso-8859-14", "ISO-8859-14"},
    {"iso-8859-15", "ISO-8859-15"},
    {"iso-8859-16", "ISO-8859-16"},
    {"iso-8859-2", "ISO-8859-2"},
    {"iso-8859-3", "ISO-8859-3"},
    {"iso-8859-4", "ISO-8859-4"},
    {"iso-8859-5", "ISO-8859-5"},
    {"iso-8859-6", "ISO-8859-6"},
    {"iso-8859-7", "ISO-8859-7"},
    {"iso-8859-8", "ISO-8859-8"},
    {"iso-8859-8-i", "ISO-8859-8"},  // the same bytes, only the display order differs
    {"koi8-r", "KOI8-R"},
    {"koi8-u", "KOI8-U"},
    {"macintosh", "MACINTOSH"},
    {"shift_jis", "CP932"},  // Windows-31J, the superset browsers read
    {"utf-16be", "UTF-16BE"},
    {"utf-16le", "UTF-16LE"},
    {"utf-8", "UTF-8"},
    {"windows-1250", "CP1250"},
    {"windows-1251", "CP1251"},
    {"windows-1252", "CP1252"},  // its unassigned bytes are invalid there: read as U+0081 etc.
    {"windows-1253", "CP1253"},
    {"windows-1254", "CP1254"},
    {"windows-1255", "CP1255"},
    {"windows-1256", "CP1256"},
    {"windows-1257", "CP1257"},
    {"windows-1258", "CP1258"},
    {"windows-874", "CP874"},
    {"x-mac-cyrillic", "MAC-CYRILLIC"},
    {"x-user-defined", ""},
}};

// IANA's names of US-ASCII, and "ascii", in lower case.
constexpr std::array<std::string_view, 11> UsAsciiNames = {
    "ansi_x3.4-1968", "ansi_x3.4-1986",   "ascii", "cp367",   "csascii", "ibm367", "iso-ir-6",
    "iso646-us",      "iso_646.irv:1991", "us",    "us-ascii"};

// What iconv writes: UTF-32 in the machine's own byte order, one char32_t a character.
constexpr const char* DecodedForm =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

// iconv_open's own value for a conversion it cannot open.
const iconv_t NoConversion =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's failure value

constexpr bool IsAsciiWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

// The label without its surrounding white space.
std::string_view Trimmed(std::string_view label) {
  while (!label.empty() && IsAsciiWhiteSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsAsciiWhiteSpace(label.back())) label.remove_suffix(1);
  return label;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// The encoding the label table gives a trimmed, lower-case label, if it has the label.
std::optional<std::string_view> TableEncoding(std::string_view lowerLabel) {
  const auto labels = CharsetLabels();
  const auto found = std::lower_bound(
      labels.begin(), labels.end(), lowerLabel,
      [](const CharsetLabel& entry, std::string_view label) { return entry.Label < label; });
  if (found == labels.end() || found->Label != lowerLabel) return std::nullopt;
  return found->Encoding;
}

std::string_view SystemNameOfEncoding(std::string_view encoding) {
  for (const SystemEncoding& entry : SystemEncodings) {
    if (entry.Encoding == encoding) return entry.SystemName;
  }
  return {};
}

// The system name for a label that the table lacks: the label as written. A "/" would let the
// name carry iconv options (such as //IGNORE, which drops bytes), so such a label names nothing.
std::string_view SystemNameOfUnlistedLabel(std::string_view trimmedLabel) {
  if (trimmedLabel.find('/') != std::string_view::npos) return {};
  return trimmedLabel;
}

// The length of a code unit in the encoding iconv knows as `systemName`.
size_t UnitLengthOf(std::string_view systemName) {
  const std::string name = LowerCase(systemName);
  const auto holds = [&name](std::string_view part) {
    return name.find(part) != std::string::npos;
  };
  if (holds("utf-32") || holds("utf32") || holds("ucs-4") || holds("ucs4") || name == "wchar_t") {
    return 4;
  }
  if (holds("utf-16") || holds("utf16") || holds("ucs-2") || holds("ucs2") || name == "unicode" ||
      name == "unicodelittle" || name == "unicodebig") {
    return 2;
  }
  return 1;
}

// The label in lower case with "-", "_" and blanks left out.
std::string Squeezed(std::string_view label) {
  std::string squeezed;
  for (const char ch : LowerCase(Trimmed(label))) {
    if (ch != '-' && ch != '_' && ch != ' ') squeezed.push_back(ch);
  }
  return squeezed;
}

}  // namespace

std::string TypedCharsetLabel(std::string_view label) {
  if (Charset(label).Known()) return std::string(label);
  std::string squeezed = Squeezed(label);
  if (squeezed.empty()) return std::string(label);
  for (const CharsetLabel& entry : CharsetLabels()) {
    if (Squeezed(entry.Label) == squeezed) return std::string(entry.Label);
  }
  if (Charset(squeezed).Known()) return squeezed;
  return std::string(label);
}

std::string EncodingOfLabel(std::string_view label) {
  std::string lower = LowerCase(Trimmed(label));
  if (const auto encoding = TableEncoding(lower)) return std::string(*encoding);
  return lower;
}

bool SameEncoding(std::string_view first, std::string_view second) {
  return EncodingOfLabel(first) == EncodingOfLabel(second);
}

bool NamesUsAscii(std::string_view label) {
  const std::string lower = LowerCase(Trimmed(label));
  return std::find(UsAsciiNames.begin(), UsAsciiNames.end(), lower) != UsAsciiNames.end();
}

Charset::Charset(std::string_view label) {
  const std::string_view trimmed = Trimmed(label);
  const std::string lower = LowerCase(trimmed);
  const auto listed = TableEncoding(lower);
  encoding_ = listed ? std::string(*listed) : lower;
  const std::string_view system =
      listed ? SystemNameOfEncoding(*listed) : SystemNameOfUnlistedLabel(trimmed);
  if (system.empty()) return;
  const std::string systemName(system);
  const iconv_t conversion = iconv_open(DecodedForm, systemName.c_str());
  if (conversion == NoConversion) return;
  conversion_ = conversion;
  systemName_ = systemName;
  known_ = true;
  unitLength_ = UnitLengthOf(systemName_);
}

Charset::~Charset() {
  if (conversion_ != nullptr) iconv_close(static_cast<iconv_t>(conversion_));
}

Charset::Charset(Charset&& other) noexcept
    : encoding_(std::move(other.encoding_)),
      systemName_(std::move(other.systemName_)),
      conversion_(std::exchange(other.conversion_, nullptr)),
      known_(std::exchange(other.known_, false)),
      unitLength_(other.unitLength_),
      singleBytes_(other.singleBytes_),
      byteChars_(other.byteChars_) {}

Charset& Charset::operator=(Charset&& other) noexcept {
  if (this != &other) {
    if (conversion_ != nullptr) iconv_close(static_cast<iconv_t>(conversion_));
    encoding_ = std::move(other.encoding_);
    systemName_ = std::move(other.systemName_);
    conversion_ = std::exchange(other.conversion_, nullptr);
    known_ = std::exchange(other.known_, false);
    unitLength_ = other.unitLength_;
    singleBytes_ = other.singleBytes_;
    byteChars_ = other.byteChars_;
  }
  return *this;
}

Charset::Converted Charset::Convert(std::string_view bytes, Text& out) {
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
    const Converted converted = Convert(std::string_view(&single, 1), decoded);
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
