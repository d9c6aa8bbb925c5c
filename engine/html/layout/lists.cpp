// The browser layout's lists: markers, numbers and indentation.
#include "html/layout/layout.h"

#include <algorithm>

namespace sorvane {

using namespace browser;

size_t BrowserLayoutPass::Layout::ListDepth() const {
  return static_cast<size_t>(
      std::count_if(open_.begin(), open_.end(), [](const Open& o) { return o.list; }));
}

void BrowserLayoutPass::Layout::StartList(Element element, View tag) {
  const bool nested = ListDepth() > 0;
  MarkCellStructure();
  Top().Want(nested ? 1 : 2);
  Open open;
  open.element = element;
  open.list = true;
  open.wantAtEnd = nested ? 1 : 2;
  open.frame = true;
  if (element == Element::Ol) {
    const auto type = RawAttribute(tag, "type");
    if (type && type->size() == 1 && View(U"1aAiI").find((*type)[0]) != npos)
      open.type = (*type)[0];
    open.step = RawAttribute(tag, "reversed") ? -1 : 1;
    const auto start = RawAttribute(tag, "start");
    open.next = start ? NumberIn(Decoded(*start)).value_or(1) : 1;
  } else {
    open.type = 0;  // unnumbered
  }
  Top().PushList();
  Push(open);
}

void BrowserLayoutPass::Layout::StartItem(View tag) {
  Composer& top = Top();
  top.Want(1);
  Text marker;
  size_t list = npos;
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].list) {
      list = i;
      break;
    }
    if (open_[i].element == Element::Table || open_[i].element == Element::Td ||
        open_[i].element == Element::Th)
      break;
  }
  if (list != npos && open_[list].type != 0) {
    Open& ordered = open_[list];
    if (const auto value = RawAttribute(tag, "value")) {
      ordered.next = NumberIn(Decoded(*value)).value_or(ordered.next);
    }
    marker = ItemNumber(ordered.next, ordered.type);
    marker += U'.';
    ordered.next += ordered.step;
  } else {
    const size_t depth = ListDepth();
    marker = depth <= 1 ? U"•" : depth == 2 ? U"◦" : U"▪";
  }
  top.PushItem(marker);
  Open open;
  open.element = Element::Li;
  open.frame = true;
  open.wantAtEnd = 1;
  Push(open);
}

}  // namespace sorvane
