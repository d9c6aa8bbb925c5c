// Tag rendering over a run of tags: no crash, the list depth never below 0, and a tag text whose
// characters all lie below 256 renders the same held a byte each.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzzinput.h"
#include "html/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const bool tagsShown = (input.Byte() & 1) != 0;
  const sorvane::Text text = sorvane::DecodeBytes(input.Rest());
  sorvane::TagRenderState state;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == sorvane::Text::npos) end = text.size();
    sorvane::Text tag = text.substr(start, end - start);
    for (char32_t& ch : tag) {
      if (ch >= U'A' && ch <= U'Z') ch = ch - U'A' + U'a';
    }
    // held a byte a character, a tag text below 256 renders as it does in full
    const bool narrow = std::all_of(tag.begin(), tag.end(), [](char32_t ch) { return ch < 256; });
    sorvane::TagRenderState narrowState = state;
    sorvane::RenderedTag wide;
    sorvane::RenderTag(std::u32string_view(tag), state, tagsShown, wide);
    if (state.ListLevel < 0) std::abort();
    if (narrow) {
      sorvane::RenderedTag bytes;
      const std::string held(tag.begin(), tag.end());
      sorvane::RenderTag(sorvane::CharsView::OfBytes(held), narrowState, tagsShown, bytes);
      if (bytes.Replacement != wide.Replacement || bytes.PartAt != wide.PartAt ||
          bytes.PartBegin != wide.PartBegin || bytes.PartLength != wide.PartLength ||
          bytes.PartInUpperCase != wide.PartInUpperCase || bytes.Indent != wide.Indent ||
          bytes.EndsLine != wide.EndsLine || narrowState.ListLevel != state.ListLevel ||
          narrowState.InScript != state.InScript || narrowState.ItemNumber != state.ItemNumber ||
          narrowState.ListMarker != state.ListMarker) {
        std::abort();
      }
    }
    start = end + 1;
  }
  return 0;
}
