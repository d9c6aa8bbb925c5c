// Lines of laid-out text. A line is begun when content or a preformatted line break reaches
// it; its prefix waits for its content, so that a line with none ends without the prefix's
// trailing blanks. Line breaks asked for by blocks are only counted until content follows, so
// that none stand at the start or the end and never more than one blank line in a row.
#include "html/layout/composer.h"

#include "text/ascii.h"
#include "text/displaywidth.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

View WithoutTrailingBlanks(View text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == Blank) --end;
  return text.substr(0, end);
}

// The part two prefixes share, from their start.
View SharedStart(View a, View b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return a.substr(0, n);
}

}  // namespace

Composer::Composer(LineTarget& target) : target_(target) {
  frames_.emplace_back();
}

void Composer::Want(int breaks) {
  if (!wrote_ || absorbing_) return;
  pending_ = std::max(pending_, breaks);
}

void Composer::LineBreak() {
  if (!wrote_) return;
  absorbing_ = false;
  pending_ = lineOpen_ && pending_ == 0 ? 1 : std::min(pending_ + 1, 2);
}

// Begins a line where content is to go, unless the line begun goes on. A blank line asked for
// before it carries what the lines around it share of their prefixes (a quote's ">").
void Composer::OpenLine() {
  if (lineOpen_ && pending_ == 0) return;
  const bool blank = wrote_ && pending_ >= 2;
  if (lineOpen_) EndLine();
  Frame& top = frames_.back();
  if (blank) {
    target_.StartLine();
    target_.Add(WithoutTrailingBlanks(SharedStart(lastBase_, top.base)));
    ++blankLines_;
  }
  target_.StartLine();
  keptMarked_ = false;
  if (top.markerPending) {
    held_ = top.first;
    top.markerPending = false;
  } else {
    held_ = top.base;
  }
  lastBase_ = top.base;
  prefixHeld_ = true;
  lineOpen_ = true;
  lineHasContent_ = false;
  spacePending_ = false;
  pending_ = 0;
  wrote_ = true;
  absorbing_ = false;
}

void Composer::EndLine() {
  if (prefixHeld_) target_.Add(WithoutTrailingBlanks(held_));
  prefixHeld_ = false;
  lineOpen_ = false;
}

void Composer::Content(View text) {
  OpenLine();
  if (prefixHeld_) {
    target_.Add(held_);
    prefixHeld_ = false;
  }
  target_.Add(text);
  lineHasContent_ = true;
}

// A run of text without white space or line breaks, after a blank if white space came before.
inline void Composer::Run(View run) {
  OpenLine();
  if (spacePending_ && lineHasContent_) Content(U" ");
  spacePending_ = false;
  Content(run);
}

void Composer::Words(View text) {
  size_t at = 0;
  while (at < text.size()) {
    if (IsAsciiWhiteSpace(text[at])) {
      while (at < text.size() && IsAsciiWhiteSpace(text[at])) ++at;
      if (lineOpen_ && pending_ == 0 && lineHasContent_) spacePending_ = true;
      continue;
    }
    size_t end = at + 1;
    while (end < text.size() && !IsAsciiWhiteSpace(text[end])) ++end;
    Run(text.substr(at, end - at));
    at = end;
  }
}

void Composer::Attach(View text) {
  if (text.empty()) return;
  const bool space = spacePending_;
  OpenLine();
  if (!lineOpen_ || pending_ != 0) return;
  Content(text);
  spacePending_ = space && lineHasContent_;
}

void Composer::WholeLine(View line, LineUse use) {
  Want(1);
  OpenLine();
  if (use == LineUse::StandsAsItIs) StandsAsItIs();
  if (!line.empty()) Content(line);
  pending_ = 1;
}

void Composer::ForeignText(View text) {
  OpenLine();
  if (!text.empty()) Content(text);
}

// A line break of preformatted text: the line begun ends, and the next content begins another,
// also when this one holds nothing.
void Composer::PreBreak() {
  OpenLine();
  pending_ = std::max(pending_, 1);
}

void Composer::Kept(View text) {
  size_t at = 0;
  if (dropBreak_ && !text.empty()) {
    dropBreak_ = false;
    if (text[0] == Lf) {
      at = 1;
    } else if (text[0] == Cr) {
      at = 1;
      lastCr_ = true;  // a LF that follows belongs to the dropped break
    }
  }
  while (at < text.size()) {
    const char32_t ch = text[at];
    if (ch == Lf) {
      if (!lastCr_) PreBreak();
      lastCr_ = false;
      ++at;
      continue;
    }
    lastCr_ = false;
    if (ch == Cr) {
      PreBreak();
      lastCr_ = true;
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < text.size() && text[end] != Lf && text[end] != Cr) ++end;
    OpenLine();
    StandsAsItIs();
    Run(text.substr(at, end - at));
    at = end;
  }
}

// Told once a line, before any of its text goes on.
void Composer::StandsAsItIs() {
  if (keptMarked_) return;
  keptMarked_ = true;
  target_.KeepLine();
}

// An item whose marker has not been shown yet gets a line of its own before a frame inside it
// begins, so that the marker is not lost.
void Composer::FlushMarker() {
  if (!frames_.back().markerPending) return;
  absorbing_ = false;
  pending_ = std::max(pending_, 1);
  OpenLine();
  pending_ = 1;
}

void Composer::PushQuote() {
  FlushMarker();
  Frame frame = frames_.back();
  frame.kind = Kind::Quote;
  frame.markerPending = false;
  if (++frame.quotes <= MaxNesting) frame.base += U"> ";
  frames_.push_back(std::move(frame));
}

// A frame of `kind` inside the top one, with its count of lists, quotes and indents.
Composer::Frame Composer::Inner(Kind kind) {
  FlushMarker();
  const Frame& top = frames_.back();
  Frame frame;
  frame.kind = kind;
  frame.lists = top.lists;
  frame.quotes = top.quotes;
  frame.indents = top.indents;
  return frame;
}

void Composer::PushList() {
  Frame frame = Inner(Kind::List);
  const Frame& top = frames_.back();
  ++frame.lists;
  if (top.kind == Kind::Item) {
    frame.base = top.listBase;
    if (frame.lists <= MaxNesting) frame.base += U"  ";
  } else {
    frame.base = top.base;
  }
  frames_.push_back(std::move(frame));
}

void Composer::PushItem(View marker) {
  Frame frame = Inner(Kind::Item);
  const Frame& top = frames_.back();
  frame.listBase = top.base;
  frame.first = top.base;
  frame.first += marker;
  frame.first += Blank;
  frame.base = top.base;
  frame.base.append(DisplayWidth(marker) + 1, Blank);
  frame.markerPending = true;
  frames_.push_back(std::move(frame));
  absorbing_ = true;
}

void Composer::PushIndent() {
  FlushMarker();
  Frame frame = frames_.back();
  frame.kind = Kind::Indent;
  frame.markerPending = false;
  if (++frame.indents <= MaxNesting) frame.base += U"    ";
  frames_.push_back(std::move(frame));
}

void Composer::PopFrame() {
  if (frames_.size() <= 1) return;
  if (frames_.back().markerPending) {
    // an item with nothing in it still shows its marker
    absorbing_ = false;
    OpenLine();
    pending_ = 1;
  }
  frames_.pop_back();
}

void Composer::Finish() {
  if (lineOpen_) EndLine();
  pending_ = 0;
}

}  // namespace sorvane
