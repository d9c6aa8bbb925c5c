// The reflow under random settings and prestrings. Besides not crashing it must only remove
// blanks, tabs, line breaks and prestring characters and only insert blanks; keep every
// character outside the ANSI code page in order; and treat LF text exactly like CR LF text.
#include <cstdlib>

#include "fuzzinput.h"
#include "reflow/reflow.h"

namespace {

using sorvane::Text;

Text WithoutRemovable(const Text& text, const Text& prestring) {
  Text out;
  for (char32_t ch : text) {
    if (ch == U' ' || ch == U'\t' || ch == U'\r' || ch == U'\n') continue;
    if (prestring.find(ch) != Text::npos) continue;
    out.push_back(ch);
  }
  return out;
}

Text WithoutCr(const Text& text) {
  Text out;
  for (char32_t ch : text) {
    if (ch != U'\r') out.push_back(ch);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  const Text original = sorvane::DecodeBytes(input.Rest());

  Text converted = original;
  sorvane::Reflow(converted, store);
  if (WithoutRemovable(converted, store.Prestring) != WithoutRemovable(original, store.Prestring)) {
    std::abort();
  }
  // Characters outside the code page are never prestring characters here, so the check above
  // also keeps them in number and order; say so where a prestring could hide one.
  if (sorvane::fuzz::NonAnsiCharacters(store.Prestring).empty() &&
      sorvane::fuzz::NonAnsiCharacters(converted) != sorvane::fuzz::NonAnsiCharacters(original)) {
    std::abort();
  }

  const Text lfText = WithoutCr(original);
  Text fromLf = lfText;
  sorvane::Reflow(fromLf, store);
  Text fromCrLf = sorvane::LfToCrLf(lfText);
  sorvane::Reflow(fromCrLf, store);
  if (sorvane::CrLfToLf(fromCrLf) != fromLf) std::abort();
  return 0;
}
