// The text a run of the reflow reads: appended a piece at a time, with a long run of one white
// character held as a count, and let go once the steps are past it.
#include "reflow/reflowinput.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace sorvane::reflow {

void ReflowInput::Append(std::u32string_view piece) {
  // A run held at the end goes on with the piece as long as the piece repeats its character.
  const bool endsInRun = EndsInRun();
  end_ += piece.size();
  if (endsInRun) {
    std::size_t same = 0;
    while (same < piece.size() && piece[same] == runChar_) ++same;
    runCount_ += same;
    piece.remove_prefix(same);
  }
  if (piece.empty()) return;
  // (behind a run held at the end, tailCount_ is 0: chars_ does not go on where the piece begins)
  const char32_t last = piece.back();
  std::size_t same = 1;
  while (same < piece.size() && piece[piece.size() - 1 - same] == last) ++same;
  const bool goesOn = same == piece.size() && !chars_.empty() && chars_.back() == last;
  tailCount_ = goesOn ? tailCount_ + same : same;
  chars_.append(piece);
  if (runAt_ == Text::npos && IsWhite(last) && tailCount_ >= longRun_) {
    chars_.resize(chars_.size() - tailCount_);
    runAt_ = end_ - tailCount_;
    runCount_ = tailCount_;
    runChar_ = last;
    tailCount_ = 0;
  }
}

ReflowInput::Stretch ReflowInput::StretchFrom(std::size_t from, std::size_t count) const {
  if (from < runAt_) return {from - base_, std::min(count, runAt_ - from)};
  return {from - base_ - runCount_, count};
}

std::size_t ReflowInput::Find(char32_t ch, std::size_t from) const {
  if (runAt_ == Text::npos) {
    const std::size_t hit = chars_.Find(ch, from - base_, chars_.size());
    return hit == Text::npos ? hit : base_ + hit;
  }
  const std::size_t end = End();
  while (from < end) {
    if (from >= runAt_ && from < runAt_ + runCount_) {
      if (runChar_ == ch) return from;
      from = runAt_ + runCount_;
      continue;
    }
    const Stretch stretch = StretchFrom(from, end - from);
    const std::size_t hit = chars_.Find(ch, stretch.index, stretch.index + stretch.length);
    if (hit != Text::npos) return from + (hit - stretch.index);
    from += stretch.length;
  }
  return Text::npos;
}

void ReflowInput::LetGoBefore(std::size_t position) {
  if (runAt_ != Text::npos && position >= runAt_ + runCount_) {
    // The run is read: what follows it is found in chars_ as it is. (What lies before it is
    // read too, and no longer found.)
    base_ += runCount_;
    runAt_ = Text::npos;
    runCount_ = 0;
  }
  // Once the part read is the larger one, it goes.
  const std::size_t gone = std::min(position, runAt_) - base_;
  if (gone == 0 || gone < chars_.size() / 2) return;
  chars_.erase_front(gone);
  base_ += gone;
  tailCount_ = std::min(tailCount_, chars_.size());
}

}  // namespace sorvane::reflow
