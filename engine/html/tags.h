// What one HTML tag becomes in the plain text of an HTML-mode conversion.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace sorvane {

// The state kept across the tags of one conversion.
struct TagRenderState {
  bool InScript = false;
  int ListLevel = 0;
  Text ListMarker;
  long long ItemNumber = 0;
  bool TableJustStarted = false;
  bool RowJustStarted = false;
};

struct RenderedTag {
  Text Replacement;
  bool Indent = false;    // replace the blanks after the tag by ListLevel tabs
  bool EndsLine = false;  // the line gets no separator blank
  // A part of the tag text that belongs in the replacement at PartAt (npos: none), left out of
  // it so that the text of a long tag is never copied: PartLength characters from PartBegin of
  // the tag text, shown in capitals when PartInUpperCase.
  size_t PartAt = std::u32string_view::npos;
  size_t PartBegin = 0;
  size_t PartLength = 0;
  bool PartInUpperCase = false;
};

// `tag` is the text between "<" and ">", already in lower case. `out` is filled afresh; the
// room its replacement already has is used again.
void RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown, RenderedTag& out);

// The same for a tag text whose characters all lie below 256, held a byte each (their codes,
// not UTF-8), as a long tag is.
void RenderTag(std::u8string_view tag, TagRenderState& state, bool tagsShown, RenderedTag& out);

// The same, into a new RenderedTag whose replacement holds the part of the tag text.
RenderedTag RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown);

}  // namespace sorvane
