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
    if (start) {
      open.next = NumberIn(Decoded(*start)).value_or(1);
    } else if (open.step < 0 && listItems_ >= 0) {
      open.next = listItems_;
    }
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

// A reversed list without a start counts down from its number of items, so it is held from its
// start tag until it ends: what the layout is given waits, while its items are counted, and is
// given again once the list has ended. The count follows the lists, tables and cells in it, and
// a list ends at its end tag or where a cell, row or table around it ends (other elements that
// close it unclosed are not followed, and only change its count). Beyond HeldListLimit the list
// is laid out as it comes, counting down from the items seen so far (it may then reach zero and
// go below). Lists inside it are counted alike; a list inside a held one is given its count.
bool BrowserLayoutPass::Layout::Hold(HeldEvent::Kind kind, Element element, View text) {
  if (held_.empty()) {
    if (kind != HeldEvent::Kind::Start || element != Element::Ol ||
        !RawAttribute(text, "reversed") || RawAttribute(text, "start"))
      return false;
  }
  heldListChars_ += text.size();
  if (kind == HeldEvent::Kind::Chars && !held_.empty() &&
      held_.back().kind == HeldEvent::Kind::Chars) {
    held_.back().text += text;  // (text cut into pieces counts as it would whole)
  } else {
    heldListChars_ += HeldEventCost;
    held_.push_back(HeldEvent{kind, element, Text(text), -1});
    CountHeld(held_.back());
  }
  if (heldLists_.empty() || heldListChars_ > HeldListLimit) ReleaseHeld();
  return true;
}

void BrowserLayoutPass::Layout::CountHeld(const HeldEvent& event) {
  const Element element = event.element;
  const bool cellPart = element == Element::Td || element == Element::Th ||
                        element == Element::Tr || element == Element::Caption;
  if (event.kind == HeldEvent::Kind::Start) {
    if (IsList(element)) {
      heldLists_.push_back(HeldList{held_.size() - 1, element, 0, heldTables_});
    } else if (element == Element::Li) {
      if (heldLists_.back().tables == heldTables_) ++heldLists_.back().items;
    } else if (element == Element::Table) {
      ++heldTables_;
    } else if (cellPart) {
      // a new cell or row ends the one the lists stand in
      if (heldTables_ > 0) {
        EndHeldListsInTable();
      } else if (!tables_.empty()) {
        EndHeldLists(0);
      }
    }
    return;
  }
  if (event.kind != HeldEvent::Kind::End) return;
  if (IsList(element)) {
    for (size_t i = heldLists_.size(); i-- > 0 && heldLists_[i].tables == heldTables_;) {
      if (heldLists_[i].element == element) {
        EndHeldLists(i);
        return;
      }
    }
    if (heldTables_ == 0 &&
        FindOpen(element, {Element::Td, Element::Th, Element::Caption, Element::Table}) != npos)
      EndHeldLists(0);
  } else if (element == Element::Table) {
    if (heldTables_ > 0) {
      EndHeldListsInTable();
      --heldTables_;
    } else if (FindOpen(element, {}) != npos) {
      EndHeldLists(0);
    }
  } else if (cellPart) {
    if (heldTables_ > 0) {
      EndHeldListsInTable();
    } else if (FindOpen(element, {Element::Table}) != npos) {
      EndHeldLists(0);
    }
  }
}

// The held lists from `from` on have ended: their start tags learn their items.
void BrowserLayoutPass::Layout::EndHeldLists(size_t from) {
  while (heldLists_.size() > from) {
    held_[heldLists_.back().event].items = heldLists_.back().items;
    heldLists_.pop_back();
  }
}

// The cell the innermost held table's lists stand in has ended, and they with it.
void BrowserLayoutPass::Layout::EndHeldListsInTable() {
  size_t from = heldLists_.size();
  while (from > 0 && heldLists_[from - 1].tables == heldTables_) --from;
  EndHeldLists(from);
}

// What is held is given to the layout; lists still open count the items seen so far.
void BrowserLayoutPass::Layout::ReleaseHeld() {
  EndHeldLists(0);
  std::vector<HeldEvent> events = std::move(held_);
  held_.clear();
  heldTables_ = 0;
  heldListChars_ = 0;
  replaying_ = true;
  for (const HeldEvent& event : events) {
    switch (event.kind) {
      case HeldEvent::Kind::Start:
        listItems_ = event.items;
        StartTag(event.element, event.text);
        listItems_ = -1;
        break;
      case HeldEvent::Kind::End:
        EndTag(event.element);
        break;
      case HeldEvent::Kind::Chars:
        Text_(event.text);
        break;
      case HeldEvent::Kind::PageTitle:
        Title(event.text);
        break;
    }
  }
  replaying_ = false;
}

}  // namespace sorvane
