// Wrapping as a pass: the lines are read from pieces cut anywhere, and each is wrapped as it is
// handed on, held only until it is wrapped.
#include "wrap/wrap.h"

#include <algorithm>
#include <utility>

#include "wrap/wrapparts.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

// What a wrapping pass collects before it hands it on.
constexpr std::size_t HandOnLength = 4096;

}  // namespace

WrapPass::WrapPass(WrapSettings settings, TextSink& next, WrapLimits limits)
    : settings_(std::move(settings)), limits_(limits), out_(next, HandOnLength) {
  holdingForTab_ = settings_.keepsTabLines;
}

void WrapPass::Put(std::u32string_view piece) {
  Feed(piece, false);
  out_.HandOnWhenFull();
}

void WrapPass::Finish() {
  if (pendingCr_) {
    pendingCr_ = false;
    LineChar(Cr);
  }
  EndLine(View());
  out_.Finish();
}

void WrapPass::KeepLine(std::size_t line) {
  if (!keptLines_.empty() && line >= keptLines_.back().first &&
      line <= keptLines_.back().second + 1) {
    keptLines_.back().second = std::max(keptLines_.back().second, line);
    return;
  }
  keptLines_.emplace_back(line, line);
}

void WrapPass::Replay(const Text& held) {
  Feed(held, true);
}

void WrapPass::EndLine(std::u32string_view lineBreak) {
  if (holdingForTab_) {
    holdingForTab_ = false;
    Replay(std::exchange(lineHeld_, Text()));
  }
  if (inHead_) DecidePrefix(true);
  EndWord();
  // blanks at the end of a line stay
  NoteContent(gap_, View());
  out_.append(gap_, Blank);
  Emit(lineBreak);

  if (settings_.keepsSignature) {
    if (inSignature_ && (!hasContent_ || depth_ != signatureDepth_)) inSignature_ = false;
    if (leadEmpty_ && (content_ == U"-- " || content_ == U"--")) {
      inSignature_ = true;
      signatureDepth_ = depth_;
    }
  }

  ++lineNumber_;
  holdingForTab_ = settings_.keepsTabLines;
  verbatim_ = false;
  inHead_ = true;
  column_ = 0;
  lineHasWord_ = false;
  gap_ = 0;
  wordPlaced_ = false;
  lastWide_ = false;
  depth_ = 0;
  leadEmpty_ = true;
  content_.clear();
  hasContent_ = false;
}

Text WrapText(std::u32string_view text, const WrapSettings& settings) {
  TextCollector result;
  WrapPass pass(settings, result);
  FeedWhole(text, pass);
  return std::move(result.text);
}

}  // namespace sorvane
