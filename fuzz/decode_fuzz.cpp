// Byte decoding: valid UTF-8 decodes and encodes back to the same bytes (less a byte-order
// mark); any bytes give characters that are all scalar values, so that their encoding is valid
// UTF-8; a stray byte costs nothing but itself; the file decoding, with a declared or forced
// charset, gives scalar values too, and fed in pieces cut anywhere the same text as fed whole;
// and the platform line-break conversion round-trips LF text.
#include <cstdlib>
#include <string_view>

#include "bytes/decoding.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace {

void RequireScalarValues(const sorvane::Text& text) {
  for (char32_t ch : text) {
    if (!sorvane::IsScalarValue(ch)) std::abort();
  }
  if (!sorvane::IsValidUtf8(sorvane::EncodeUtf8(text))) std::abort();
}

// The charsets a forced or declared name picks from, by the first byte.
constexpr std::string_view Labels[] = {"utf-8",  "utf-16le",  "UTF-32BE",  "shift_jis",
                                       "euc-kr", "koi8-r",    "gb18030",   "iso-2022-jp",
                                       "big5",   "x-no-such", "iso-8859-2"};

// The text of `bytes` fed to the decoder in pieces whose lengths the bytes themselves give.
sorvane::Text DecodedInPieces(std::string_view bytes, const sorvane::ByteDecoding& decoding) {
  sorvane::TextCollector text;
  sorvane::ByteDecoderPass pass(
      sorvane::ChooseDecoding(bytes.substr(0, sorvane::DecidingLength), decoding), text);
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = 1 + static_cast<unsigned char>(bytes[at]) % 7;
    pass.Put(bytes.substr(at, length));
    at += length;
  }
  pass.Finish();
  return text.text;
}

// Decodes `bytes` whole, requiring scalar values, and in pieces, requiring the same text.
void RequireSameInPieces(std::string_view bytes, const sorvane::ByteDecoding& decoding) {
  const sorvane::Text whole = sorvane::DecodeFileBytes(bytes, decoding).Content;
  RequireScalarValues(whole);
  if (DecodedInPieces(bytes, decoding) != whole) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvane::Text text = sorvane::DecodeBytes(bytes);
  RequireScalarValues(text);
  std::string_view body = bytes;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (sorvane::IsValidUtf8(body) && sorvane::EncodeUtf8(text) != body) std::abort();

  // An ASCII byte is never part of a longer sequence, so the text splits around it: a byte that
  // is not UTF-8 on one side changes nothing on the other.
  const size_t ascii = body.find_first_of("<> \n=;");
  if (ascii != std::string_view::npos) {
    const sorvane::Text split = sorvane::DecodeUtf8(body.substr(0, ascii)) +
                                static_cast<char32_t>(body[ascii]) +
                                sorvane::DecodeUtf8(body.substr(ascii + 1));
    if (split != sorvane::DecodeUtf8(body)) std::abort();
  }

  sorvane::ByteDecoding page;
  page.Html = true;
  RequireSameInPieces(bytes, page);
  if (!bytes.empty()) {
    sorvane::ByteDecoding forced;
    forced.ForcedCharset = Labels[static_cast<unsigned char>(bytes[0]) % std::size(Labels)];
    RequireSameInPieces(bytes.substr(1), forced);
  }

  sorvane::Text lfOnly;
  for (char32_t ch : text) {
    if (ch != U'\r') lfOnly.push_back(ch);
  }
  if (sorvane::CrLfToLf(sorvane::LfToCrLf(lfOnly)) != lfOnly) std::abort();
  return 0;
}
