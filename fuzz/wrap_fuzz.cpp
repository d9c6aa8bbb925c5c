// Wrapping under random widths, prestrings and settings, on text whose own line breaks are bare
// LFs, so that the CR LFs of the result are the breaks the wrapping made. Besides not crashing
// it must give the same result wherever the pieces are cut; only break lines, inserting a CR LF
// and a prefix of blanks, tabs and prestrings (every other character stays, in order); and
// change nothing when it wraps its own result again.
#include <cstdlib>
#include <vector>

#include "fuzzinput.h"
#include "wrap/wrap.h"

namespace {

using sorvane::Text;

Text WithoutCr(const Text& text) {
  Text out;
  for (const char32_t ch : text) {
    if (ch != U'\r') out.push_back(ch);
  }
  return out;
}

// Without blanks, tabs, prestring characters and the CR LFs that the wrapping made (the text
// itself holds no CR).
Text WithoutPrefixCharacters(const Text& text, const Text& prestring) {
  Text out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    if (ch == U'\r') {
      ++i;
      continue;
    }
    if (ch == U' ' || ch == U'\t' || prestring.find(ch) != Text::npos) continue;
    out.push_back(ch);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  sorvane::WrapSettings settings;
  settings.width = 20 + input.Byte() % 60;
  const uint8_t choices = input.Byte();
  settings.prestring = (choices & 1) != 0 ? Text(U">") : (choices & 2) != 0 ? Text(U"ab|") : Text();
  settings.keepsSignature = (choices & 4) != 0;
  settings.keepsTabLines = (choices & 8) != 0;
  const size_t cut = input.Byte();
  const Text text = WithoutCr(sorvane::DecodeBytes(input.Rest()));

  const Text whole = sorvane::WrapText(text, settings);
  sorvane::TextCollector pieces;
  sorvane::WrapPass pass(settings, pieces);
  const size_t at = cut < text.size() ? cut : text.size();
  pass.Put(std::u32string_view(text).substr(0, at));
  for (size_t i = at; i < text.size(); ++i) pass.Put(std::u32string_view(text).substr(i, 1));
  pass.Finish();
  if (pieces.text != whole) std::abort();

  if (WithoutPrefixCharacters(whole, settings.prestring) !=
      WithoutPrefixCharacters(text, settings.prestring)) {
    std::abort();
  }
  if (sorvane::WrapText(whole, settings) != whole) std::abort();
  return 0;
}
