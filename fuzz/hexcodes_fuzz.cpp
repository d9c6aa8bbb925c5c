// Both hex-code variants: never longer than their input, every character outside the ANSI code
// page kept in order (decoding may bring in more of them: UTF-8 sequences, encoded words, codes
// read in a mail part's charset), and the same result fed in pieces as whole.
#include <cstdlib>
#include <string_view>

#include "fuzzinput.h"
#include "hexcodes/hexcodes.h"
#include "pipeline/pieces.h"

namespace {

// Whether the characters of `part` stand in `whole` in the same order.
bool IsSubsequence(const sorvane::Text& part, const sorvane::Text& whole) {
  size_t next = 0;
  for (char32_t ch : whole) {
    if (next < part.size() && part[next] == ch) ++next;
  }
  return next == part.size();
}

void Check(const sorvane::Text& original, const sorvane::Text& decoded) {
  if (decoded.size() > original.size()) std::abort();
  if (!IsSubsequence(sorvane::fuzz::NonAnsiCharacters(original),
                     sorvane::fuzz::NonAnsiCharacters(decoded))) {
    std::abort();
  }
}

// The pass's result on `text` fed in pieces of `length` characters.
sorvane::Text InPieces(sorvane::HexCodeVariant variant, const sorvane::Text& prestring,
                       const sorvane::Text& text, size_t length) {
  sorvane::TextCollector out;
  sorvane::HexCodePass pass(variant, prestring, out);
  const std::u32string_view view = text;
  for (size_t at = 0; at < view.size(); at += length) pass.Put(view.substr(at, length));
  pass.Finish();
  return out.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  const size_t pieceLength = 1 + input.Byte() % 16;
  const sorvane::Text original = sorvane::DecodeBytes(input.Rest());

  sorvane::Text txt = original;
  sorvane::DecodeHexCodesTxt(txt, store.Prestring);
  Check(original, txt);
  if (InPieces(sorvane::HexCodeVariant::Txt, store.Prestring, original, pieceLength) != txt) {
    std::abort();
  }

  sorvane::Text html = original;
  sorvane::DecodeHexCodesHtml(html);
  Check(original, html);
  if (InPieces(sorvane::HexCodeVariant::Html, {}, original, pieceLength) != html) std::abort();
  return 0;
}
