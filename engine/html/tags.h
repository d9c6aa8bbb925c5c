// What one HTML tag becomes in the plain text of an HTML-mode conversion.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/heldchars.h"
#include "text/text.h"

namespace sorvane {

// A list item, or a tag that indents, writes a tab for each list level, but never more than
// this many: the level itself counts on, so numbering and deeper levels are unchanged.
constexpr int MaxListIndent = 64;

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
  bool Indent = false;    // replace the blanks after the tag by ListIndent tabs
  bool EndsLine = false;  // the line gets no separator blank
  // A part of the tag text that belongs in the replacement at PartAt (npos: none), left out of
  // it so that the text of a long tag is never copied: PartLength characters from PartBegin of
  // the tag text, shown in lower case, or in capitals when PartInUpperCase.
  size_t PartAt = std::u32string_view::npos;
  size_t PartBegin = 0;
  size_t PartLength = 0;
  bool PartInUpperCase = false;
};

// The tabs that indent an item at the list level of `state`.
inline size_t ListIndent(const TagRenderState& state) {
  return static_cast<size_t>(state.ListLevel < MaxListIndent ? state.ListLevel : MaxListIndent);
}

// `tag` is the text between "<" and ">", in any case: the rules read its words in lower case,
// and the part of it that the replacement shows is shown in lower case too (or in capitals).
// `out` is filled afresh; the room its replacement already has is used again.
void RenderTag(const CharsView& tag, TagRenderState& state, bool tagsShown, RenderedTag& out);

// The same, into a new RenderedTag whose replacement holds the part of the tag text.
RenderedTag RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown);

}  // namespace sorvane
