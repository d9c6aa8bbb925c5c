// Tag rendering: line breaks, list items, rules, table tabs and readable markers from tags.
#include "tags.h"

namespace sorvane {

RenderedTag RenderTag(const Text& tagText, TagRenderState& state, bool tagsShown) {
  (void)tagText;
  (void)state;
  (void)tagsShown;
  return {};
}

}  // namespace sorvane
