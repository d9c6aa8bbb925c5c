// The browser layout's open elements, kept on a stack, and the blocks and inline text they make.
#include "html/layout/layout.h"

#include <algorithm>
#include <utility>

#include "text/ascii.h"

namespace sorvane {

using namespace browser;

// Turns tags and text into calls on the composer that Top() gives, and keeps in open_ the elements
// whose end still has something to do. StartTag and EndTag offer each event to Held first, then to
// LineBreakOrMarker, and only what is left opens or closes entries. Push and PopOne keep open_,
// preDepth_ and the composer's frames in step, so entries should come off through PopOne,
// innermost first. While preDepth_ is above zero text is kept as it stands, otherwise its white
// space is collapsed.
void BrowserLayoutPass::Layout::Text_(View text) {
  if (Held(HeldEvent::Kind::Chars, Element::Other, text)) return;
  if (inHead_) {
    // white space in the head is not the page's, also where text after it ends the head (so
    // the result is the same wherever the pieces of the page end)
    while (!text.empty() && IsAsciiWhiteSpace(text.front())) text.remove_prefix(1);
    if (text.empty()) return;
    inHead_ = false;
  }
  if (preDepth_ > 0) {
    Top().Kept(text);
  } else {
    Top().Words(text);
  }
  if (linkOpen_ && linkTextFits_) {
    linkText_ += text;
    // Bounds what is gathered: for a target of 20 characters the text may reach 56, and the piece
    // that takes it past that is the last one added.
    if (linkText_.size() > linkTarget_.size() * 2 + 16) linkTextFits_ = false;
  }
}

// Searches from the innermost element outwards. The element is compared before the stops, so one
// that is itself among the stops is still found. An empty stack gives npos.
size_t BrowserLayoutPass::Layout::FindOpen(Element element,
                                           std::initializer_list<Element> stops) const {
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].element == element) return i;
    if (std::find(stops.begin(), stops.end(), open_[i].element) != stops.end()) return npos;
  }
  return npos;
}

void BrowserLayoutPass::Layout::CloseIfOpen(Element element, std::initializer_list<Element> stops) {
  const size_t at = FindOpen(element, stops);
  if (at != npos) PopTo(at);
}

// The search ends at the cell, caption or table around the block, so that closing a paragraph
// cannot take the cell with it.
void BrowserLayoutPass::Layout::CloseParagraph() {
  CloseIfOpen(Element::P,
              {Element::Td, Element::Th, Element::Caption, Element::Table, Element::Template});
}

void BrowserLayoutPass::Layout::Push(Open open) {
  if (open_.size() >= MaxOpenElements) {
    // too deep to be followed: its end counts for nothing, and it changes nothing at its end
    ++unpushed_;
    // The caller pushes the composer's frame before it calls Push. With no entry to pop that frame
    // later, it has to go now.
    if (open.frame) Top().PopFrame();
    return;
  }
  if (open.pre) ++preDepth_;
  open_.push_back(open);
}

// The entry at `index` goes too and `index` entries stay, so PopTo(0) empties the stack.
void BrowserLayoutPass::Layout::PopTo(size_t index) {
  while (open_.size() > index) PopOne();
}

void BrowserLayoutPass::Layout::PopOne() {
  // A copy, since the entry is gone from open_ before the steps below use it.
  const Open open = open_.back();
  open_.pop_back();
  if (open.link) EndLink();
  if (open.pre) --preDepth_;
  if (open.frame) Top().PopFrame();
  if (open.cell) EndCell(open);
  if (open.table) EndTable();
  if (showTags_) {
    if (IsHeading(open.element)) {
      Top().Words(RenderedMarker(Text(U"/h") + HeadingDigit(open.element)));
    } else if (open.element == Element::Center) {
      Top().Words(RenderedMarker(U"/center"));
    }
  }
  // Comes after the end marker, which so stays on the element's last line. Want keeps the larger
  // number, so ends do not add up: a paragraph's 2 followed by its div's 1 stays 2.
  Top().Want(open.wantAtEnd);
}

// The elements whose start and end tags alike only write: a line break, or, where format tags
// are shown, a marker of a bold, italic, underlined or font run's start or end. Whether
// `element` is one of them.
bool BrowserLayoutPass::Layout::LineBreakOrMarker(Element element, View tag, bool end) {
  switch (element) {
    case Element::Br:
      Top().LineBreak();
      return true;
    case Element::B:
    case Element::I:
    case Element::U:
      if (showTags_) {
        Text name = end ? Text(U"/") : Text();
        name += element == Element::B ? U'b' : element == Element::I ? U'i' : U'u';
        Top().Words(RenderedMarker(name));
      }
      // True also where tags are hidden: the caller stops, and these elements never reach open_.
      // An end tag without a start therefore closes nothing.
      return true;
    case Element::Font:
      if (showTags_) Top().Words(RenderedMarker(end ? Text(U"/font") : InLowerCase(tag)));
      return true;
    default:
      return false;
  }
}

void BrowserLayoutPass::Layout::StartTag(Element element, View tag) {
  if (Held(HeldEvent::Kind::Start, element, tag)) return;
  // Has to come before LineBreakOrMarker, so that a tag which only writes, such as a line break,
  // ends the head as well.
  if (inHead_ && !BelongsInHead(element)) inHead_ = false;
  if (LineBreakOrMarker(element, tag, false)) return;
  switch (element) {
    case Element::Head:
      // (a head after the page's text is no head)
      if (levels_.size() == 1 && !Top().Wrote()) inHead_ = true;
      return;
    case Element::Body:
    case Element::Html:
    case Element::Void:
    case Element::Other:
    case Element::Tbody:
    case Element::Thead:
    case Element::Tfoot:
      if (element == Element::Tbody || element == Element::Thead || element == Element::Tfoot) {
        // A row left open ends where the next row group starts. With Table, Tr, Td, Table open,
        // the search stops at the inner table and the outer row stays.
        CloseIfOpen(Element::Tr, {Element::Table});
      }
      if (element == Element::Body) inHead_ = false;
      return;
    case Element::Style:
    case Element::Script:
    case Element::Template:
    case Element::Title:
    case Element::Textarea: {
      if (element == Element::Script && showTags_) {
        Top().Want(1);
        Top().Words(RenderedMarker(U"script"));
        Top().Want(1);
      }
      // The only one of these five that goes on the stack. Its `pre` flag makes Text_ keep the
      // text's line breaks.
      if (element == Element::Textarea) {
        Top().Want(1);
        Open open;
        open.element = element;
        open.pre = true;
        open.wantAtEnd = 1;
        Push(open);
        Top().DropNextBreak();
      }
      return;
    }
    case Element::A:
      StartLink(tag);
      return;
    case Element::Img:
      StartImage(tag);
      return;
    case Element::Input:
      if (showTags_) {
        if (const auto type = RawAttribute(tag, "type")) {
          Top().Words(RenderedMarker(U"input type=\"\"", Decoded(*type)));
        }
      }
      return;
    case Element::Select:
      return;
    case Element::Table:
      // Must come first: once the table is on the stack, CloseParagraph stops at it and no longer
      // reaches a paragraph outside.
      CloseParagraph();
      StartTable();
      return;
    case Element::Tr:
      StartRow();
      return;
    case Element::Td:
    case Element::Th:
      StartCell(element, tag);
      return;
    case Element::Caption:
      StartCaption();
      return;
    default:
      break;
  }
  Block(element, tag);
}

// The elements that stand on lines of their own.
void BrowserLayoutPass::Layout::Block(Element element, View tag) {
  if (ClosesParagraph(element)) CloseParagraph();
  if (element == Element::Li) {
    // A new item ends the one before it in the same list. With Ul, Li, Ul open, the inner list
    // stops the search, so the outer item stays open around it.
    CloseIfOpen(Element::Li, {Element::Ul, Element::Ol, Element::Dir, Element::Menu, Element::Table,
                              Element::Td, Element::Th});
  } else if (element == Element::Dd || element == Element::Dt) {
    const size_t dd = FindOpen(Element::Dd, {Element::Dl, Element::Table, Element::Td});
    const size_t dt = FindOpen(Element::Dt, {Element::Dl, Element::Table, Element::Td});
    // The outer of the two, so that popping takes both. If only one is found, say at 3, min picks
    // it because npos is greater than any index.
    const size_t first = std::min(dd, dt);
    if (first != npos) PopTo(first);
  } else if (element == Element::Option || element == Element::Optgroup) {
    CloseIfOpen(Element::Option, {Element::Select, Element::Table});
  } else if (IsHeading(element) && !open_.empty() && IsHeading(open_.back().element)) {
    PopOne();
  }
  if (IsList(element)) {
    StartList(element, tag);
    return;
  }
  if (element == Element::Li) {
    StartItem(tag);
    return;
  }
  const Display display = DisplayOf(element);
  const int want = display == Display::Paragraph ? 2 : 1;
  Composer& top = Top();
  // Asked for before a frame is pushed. Right after an item's marker the composer ignores this,
  // and PushQuote then puts the marker on its own line and asks for one break. Asked for
  // afterwards, a quote's 2 would leave a blank line under the marker.
  top.Want(want);
  Open open;
  open.element = element;
  open.wantAtEnd = want;
  if (element == Element::Blockquote || element == Element::Dl || element == Element::Pre ||
      element == Element::Listing) {
    MarkCellStructure();
  }
  if (element == Element::Blockquote) {
    top.PushQuote();
    open.frame = true;
  } else if (element == Element::Dd) {
    top.PushIndent();
    open.frame = true;
  } else if (element == Element::Pre || element == Element::Listing) {
    open.pre = true;
    top.DropNextBreak();
  }
  Push(open);
  if (element == Element::Hr) {
    PopOne();
    Top().Words(Text(RuleLength, U'-'));
    Top().Want(2);
    return;
  }
  if (showTags_) {
    if (IsHeading(element)) {
      Top().Words(RenderedMarker(Text(U"h") + HeadingDigit(element)));
    } else if (element == Element::Center) {
      Top().Words(RenderedMarker(U"center"));
    } else if (element == Element::Option) {
      Top().Words(RenderedMarker(U"option"));
    }
  }
}

void BrowserLayoutPass::Layout::EndTag(Element element) {
  if (Held(HeldEvent::Kind::End, element, {})) return;
  if (LineBreakOrMarker(element, {}, true)) return;
  switch (element) {
    case Element::Other:
    case Element::Void:
    case Element::Html:
    case Element::Body:
    case Element::Style:
    case Element::Script:
    case Element::Template:
    case Element::Tbody:
    case Element::Thead:
    case Element::Tfoot:
    case Element::Img:
    case Element::Input:
      return;
    case Element::Head:
      inHead_ = false;
      return;
    case Element::Select:
      // StartTag never puts a select on the stack, so its end has only a last open option to
      // close.
      CloseIfOpen(Element::Option, {Element::Table, Element::Td, Element::Th});
      return;
    default:
      break;
  }
  // End tags are matched to elements too deep by count, not by name. After three such starts the
  // next three end tags that get here only count down, and so cannot close outer elements of the
  // same name.
  if (unpushed_ > 0) {
    --unpushed_;
    return;
  }
  size_t at = npos;
  switch (element) {
    case Element::Li:
      at = FindOpen(element, {Element::Ul, Element::Ol, Element::Dir, Element::Menu, Element::Table,
                              Element::Td, Element::Th});
      break;
    case Element::Dd:
    case Element::Dt:
      at = FindOpen(element, {Element::Dl, Element::Table, Element::Td, Element::Th});
      break;
    case Element::Td:
    case Element::Th:
    case Element::Tr:
    case Element::Caption:
      at = FindOpen(element, {Element::Table});
      break;
    case Element::Table:
      // No stops: a table's end closes whatever is still open inside it, cells and rows included.
      at = FindOpen(element, {});
      break;
    default:
      // An end tag inside a cell does not reach out of it: a stray div end there leaves a div
      // around the table open.
      at = FindOpen(element, {Element::Td, Element::Th, Element::Caption, Element::Table});
      break;
  }
  // An end tag with no open match changes nothing. Otherwise the elements opened inside the match
  // end with it.
  if (at != npos) PopTo(at);
}

}  // namespace sorvane
