// The browser layout's links, numbered and listed at the end of the page, images and the title.
#include "html/layout/layout.h"

#include "text/ascii.h"

namespace sorvane {

using namespace browser;

void BrowserLayoutPass::Layout::StartLink(View tag) {
  CloseIfOpen(Element::A, {Element::Td, Element::Th, Element::Table});
  const auto href = RawAttribute(tag, "href");
  if (!href) {
    if (showTags_) {
      if (const auto name = RawAttribute(tag, "name")) {
        Top().Words(RenderedMarker(U"a name=\"\"", Decoded(*name)));
      }
    }
    return;
  }
  const Text written = Decoded(*href);
  Text target;
  for (const char32_t ch : Trimmed(written)) {
    if (ch != Tab && ch != Cr && ch != Lf) target += ch;
  }
  if (showTags_) {
    Top().Words(RenderedMarker(U"a href=\"\"", target));
    return;
  }
  Open open;
  open.element = Element::A;
  open.link = true;
  Push(open);
  linkOpen_ = true;
  linkTarget_ = std::move(target);
  linkText_.clear();
  linkTextFits_ = true;
}

// A link gets a number unless it leads nowhere else (a fragment, a script, nothing) or its text
// is its target.
void BrowserLayoutPass::Layout::EndLink() {
  linkOpen_ = false;
  const View target = linkTarget_;
  if (target.empty() || target[0] == U'#' || HoldsWordAt(target, 0, "javascript:")) return;
  if (linkTextFits_ && Collapsed(linkText_) == target) return;
  Text number = U"[";
  number += DecimalText(targets_.Number(target));
  number += U"]";
  Top().Attach(number);
  linkTarget_.clear();
  linkText_.clear();
}

void BrowserLayoutPass::Layout::StartImage(View tag) {
  if (showTags_) {
    if (const auto src = RawAttribute(tag, "src")) {
      Top().Words(RenderedMarker(U"img src=\"\"", Decoded(*src)));
    }
    return;
  }
  const Text alt = Collapsed(Attribute(tag, "alt"));
  if (alt.empty()) return;
  Text shown = U"[";
  shown += alt;
  shown += U"]";
  Top().Words(shown);
  if (linkOpen_) linkTextFits_ = false;
}

void BrowserLayoutPass::Layout::Title(View title) {
  if (Held(HeldEvent::Kind::PageTitle, Element::Other, title)) return;
  if (titleDone_) return;
  titleDone_ = true;
  Composer& top = Top();
  top.Want(2);
  if (showTags_) top.Words(RenderedMarker(U"title"));
  top.Words(title);
  top.Want(2);
}

}  // namespace sorvane
