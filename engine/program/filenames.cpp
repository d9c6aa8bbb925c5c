// File names as text that keeps every byte: well-formed UTF-8 is decoded, any other byte is
// held as one of the codes U+DC80 to U+DCFF and written back as the same byte.
#include "program/filenames.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "text/ascii.h"

namespace sorvane {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr unsigned KeptByteBase = 0xDC00;

}  // namespace

Text FileNameFromBytes(std::string_view bytes) {
  Text name;
  name.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      name.push_back(lead);
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(lead);
    if (length == 0 || bytes.size() - i < length || !IsValidUtf8(bytes.substr(i, length))) {
      name.push_back(KeptByteBase + lead);
      ++i;
      continue;
    }
    // The lead byte's payload bits, then six bits from each continuation byte.
    char32_t ch = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    }
    name.push_back(ch);
    i += length;
  }
  return name;
}

std::string FileNameBytes(const Text& name) {
  std::string bytes;
  bytes.reserve(name.size());
  size_t runStart = 0;
  // Runs of characters are encoded as UTF-8 whole; a kept byte goes out as itself.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsKeptByte(name[i])) continue;
    bytes += EncodeUtf8(name.substr(runStart, i - runStart));
    if (i < name.size()) bytes.push_back(static_cast<char>(name[i] - KeptByteBase));
    runStart = i + 1;
  }
  return bytes;
}

Text ShownFileName(const Text& name) {
  Text shown = name;
  for (char32_t& ch : shown) {
    if (IsKeptByte(ch)) ch = ReplacementCharacter;
  }
  return shown;
}

bool NamesHtmlPage(const Text& name) {
  for (const std::u32string_view ending : {U".htm", U".html"}) {
    if (name.size() < ending.size()) continue;
    const std::u32string_view tail = std::u32string_view(name).substr(name.size() - ending.size());
    if (std::equal(tail.begin(), tail.end(), ending.begin(),
                   [](char32_t a, char32_t b) { return AsciiLower(a) == b; })) {
      return true;
    }
  }
  return false;
}

Text FileNameInMessage(const Text& name) {
  Text shown = ShownFileName(name);
  for (char32_t& ch : shown) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) ch = U'?';
  }
  return shown;
}

bool PathExists(const std::string& nativeName) {
  struct stat status {};
  return ::stat(nativeName.c_str(), &status) == 0;
}

}  // namespace sorvane
