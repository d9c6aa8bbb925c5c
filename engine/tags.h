// What one HTML tag becomes in the plain text of an HTML-mode conversion.
#pragma once

#include <string_view>

#include "text.h"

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
};

// `tag` is the text between "<" and ">", already in lower case. `out` is filled afresh; the
// room its replacement already has is used again.
void RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown, RenderedTag& out);

// The same, into a new RenderedTag.
RenderedTag RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown);

}  // namespace sorvane
