// Tag rendering over a run of tags: no crash, and the list depth never below 0.
#include <cstdlib>

#include "fuzzinput.h"
#include "tags.h"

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
    sorvane::RenderTag(tag, state, tagsShown);
    if (state.ListLevel < 0) std::abort();
    start = end + 1;
  }
  return 0;
}
