// The browser layout as a pass: the page goes to the layout's tokeniser, its lines on to the
// next sink.
#include "html/layout/browserlayout.h"

#include "html/layout/layout.h"

namespace sorvane {

using View = std::u32string_view;

BrowserLayoutPass::BrowserLayoutPass(bool showTags, const CharacterNameTable& names, TextSink& next,
                                     KeptLines* kept)
    : layout_(std::make_unique<Layout>(showTags, names, next, kept)) {}

BrowserLayoutPass::~BrowserLayoutPass() = default;

void BrowserLayoutPass::Put(View piece) {
  layout_->Put(piece);
}

void BrowserLayoutPass::Finish() {
  layout_->Finish();
}

Text BrowserLayoutToText(View source, bool showTags, const CharacterNameTable& names) {
  TextCollector result;
  BrowserLayoutPass pass(showTags, names, result);
  FeedWhole(source, pass);
  return std::move(result.text);
}

}  // namespace sorvane
