// Charsets: labels resolved through the label table, and the system's iconv conversion that a
// charset opens. Reading bytes in the charset is in charsetreading.cpp.
#include "bytes/charsets.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "bytes/charsetlabels.h"
#include "text/ascii.h"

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

// The label without its surrounding white space.
std::string_view Trimmed(std::string_view label) {
  while (!label.empty() && IsAsciiWhiteSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsAsciiWhiteSpace(label.back())) label.remove_suffix(1);
  return label;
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
  const std::string name = AsciiLowered(systemName);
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
  for (const char ch : AsciiLowered(Trimmed(label))) {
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
  std::string lower = AsciiLowered(Trimmed(label));
  if (const auto encoding = TableEncoding(lower)) return std::string(*encoding);
  return lower;
}

bool SameEncoding(std::string_view first, std::string_view second) {
  return EncodingOfLabel(first) == EncodingOfLabel(second);
}

bool NamesUsAscii(std::string_view label) {
  const std::string lower = AsciiLowered(Trimmed(label));
  return std::find(UsAsciiNames.begin(), UsAsciiNames.end(), lower) != UsAsciiNames.end();
}

Charset::Charset(std::string_view label) {
  const std::string_view trimmed = Trimmed(label);
  const std::string lower = AsciiLowered(trimmed);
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
      byteChars_(other.byteChars_),
      loneC1State_(other.loneC1State_),
      loneC1_(other.loneC1_) {}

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
    loneC1State_ = other.loneC1State_;
    loneC1_ = other.loneC1_;
  }
  return *this;
}

}  // namespace sorvane
