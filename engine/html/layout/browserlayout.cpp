// The browser layout as a pass: the page goes to the layout's tokeniser, its lines on to the
// next sink; at the page's end come the references.
#include "html/layout/browserlayout.h"

#include "html/layout/layout.h"

namespace sorvane {

using namespace browser;

// The end of the page: what the tokeniser holds, the open elements and the references.
void BrowserLayoutPass::Layout::Finish() {
  // What the page ends inside of: a tag, a reference or a "<" that may begin an end tag stays as
  // text; a comment, a declaration and raw text that is dropped are dropped.
  switch (state_) {
    case State::TagOpen:
    case State::EndTagOpen:
      TagOpenAsText();
      break;
    case State::InTag: {
      state_ = State::Data;
      Text text = endTag_ ? Text(U"</") : Text(U"<");
      text += tag_;
      tag_.clear();
      TextOut(text);
      break;
    }
    case State::Reference:
      ReferenceAsText();
      break;
    case State::RawEnd:
      RawEndAsText();
      break;
    default:
      break;
  }
  if (state_ == State::Raw && rawKind_ == RawKind::Title) Title(title_);
  if (!held_.empty()) ReleaseHeld();
  state_ = State::Data;
  PopTo(0);
  while (levels_.size() > 1) {
    levels_.back().composer->Finish();
    levels_.pop_back();
  }
  Composer& page = Top();
  if (targets_.Count() > 0) {
    page.Want(2);
    page.WholeLine(U"References");
    uint32_t number = 0;
    targets_.ForEach([&](View target) {
      Text line = U"[";
      line += DecimalText(++number);
      line += U"] ";
      line += target;
      page.WholeLine(line);
    });
  }
  page.Finish();
  page_.Finish();
}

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
