// What one HTML tag becomes in the plain text of an HTML-mode conversion.
#pragma once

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

// `tagText` is the text between "<" and ">", already in lower case.
RenderedTag RenderTag(const Text& tagText, TagRenderState& state, bool tagsShown);

}  // namespace sorvane
