// Both hex-code variants: never longer than their input, and every character outside the ANSI
// code page kept in order (decoding may bring in more of them: UTF-8 sequences, encoded words,
// codes read in a mail part's charset).
#include <cstdlib>

#include "fuzzinput.h"
#include "hexcodes.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  const sorvane::Text original = sorvane::DecodeBytes(input.Rest());

  sorvane::Text txt = original;
  sorvane::DecodeHexCodesTxt(txt, store.Prestring);
  Check(original, txt);

  sorvane::Text html = original;
  sorvane::DecodeHexCodesHtml(html);
  Check(original, html);
  return 0;
}
