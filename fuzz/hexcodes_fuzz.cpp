// Both hex-code variants: never longer than their input, and every character outside the ANSI
// code page kept in order.
#include <cstdlib>

#include "fuzzinput.h"
#include "hexcodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  const sorvane::Text original = sorvane::DecodeBytes(input.Rest());
  const sorvane::Text nonAnsi = sorvane::fuzz::NonAnsiCharacters(original);

  sorvane::Text txt = original;
  sorvane::DecodeHexCodesTxt(txt, store.Prestring);
  if (txt.size() > original.size()) std::abort();
  if (sorvane::fuzz::NonAnsiCharacters(txt) != nonAnsi) std::abort();

  sorvane::Text html = original;
  sorvane::DecodeHexCodesHtml(html);
  if (html.size() > original.size()) std::abort();
  if (sorvane::fuzz::NonAnsiCharacters(html) != nonAnsi) std::abort();
  return 0;
}
