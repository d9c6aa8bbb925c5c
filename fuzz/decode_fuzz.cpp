// Byte decoding: valid UTF-8 decodes and encodes back to the same bytes (less a byte-order
// mark), anything else still gives text whose encoding is valid UTF-8, and the platform
// line-break conversion round-trips LF text.
#include <cstdlib>
#include <string_view>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvane::Text text = sorvane::DecodeBytes(bytes);
  const std::string encoded = sorvane::EncodeUtf8(text);
  if (!sorvane::IsValidUtf8(encoded)) std::abort();
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (sorvane::IsValidUtf8(bytes)) {
    if (encoded != bytes) std::abort();
  } else if (text.size() != bytes.size()) {
    std::abort();
  }
  sorvane::Text lfOnly;
  for (char32_t ch : text) {
    if (ch != U'\r') lfOnly.push_back(ch);
  }
  if (sorvane::CrLfToLf(sorvane::LfToCrLf(lfOnly)) != lfOnly) std::abort();
  return 0;
}
