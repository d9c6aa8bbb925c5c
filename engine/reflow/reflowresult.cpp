// The result of a run of the reflow: written a step at a time, with a long run of blanks at its
// end held as a count, and handed on up to what the next step may still change or read.
#include "reflow/reflowresult.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/heldchars.h"

namespace sorvane::reflow {
namespace {

// Hands on `count` blanks, a block at a time.
void PutBlanks(TextSink& next, std::size_t count) {
  const Text blanks(std::min<std::size_t>(count, 4096), Blank);
  for (; count > 0; count -= std::min(count, blanks.size())) {
    next.Put(std::u32string_view(blanks).substr(0, std::min(count, blanks.size())));
  }
}

}  // namespace

void ReflowResult::Append(char32_t ch) {
  if (ch == Blank) {
    AppendRun(Blank, 1);
  } else {
    Append(std::u32string_view(&ch, 1));
  }
}

void ReflowResult::Append(std::u32string_view chars) {
  if (chars.empty()) return;
  if (heldBlanks_ == 0 && chars.back() != Blank) {
    chars_.append(chars);
    tailBlanks_ = 0;
    return;
  }
  if (heldBlanks_ > 0) {
    std::size_t blanks = 0;
    while (blanks < chars.size() && chars[blanks] == Blank) ++blanks;
    heldBlanks_ += blanks;
    chars.remove_prefix(blanks);
    if (chars.empty()) return;
    LetHeldBlanksGo();
  }
  std::size_t blanks = 0;
  while (blanks < chars.size() && chars[chars.size() - 1 - blanks] == Blank) ++blanks;
  tailBlanks_ = blanks == chars.size() ? tailBlanks_ + blanks : blanks;
  chars_.append(chars);
  if (tailBlanks_ >= longRun_) {
    chars_.resize(chars_.size() - tailBlanks_);
    heldBlanks_ = tailBlanks_;
    tailBlanks_ = 0;
  }
}

void ReflowResult::AppendRun(char32_t ch, std::size_t count) {
  if (ch == Blank) {
    if (heldBlanks_ == 0 && tailBlanks_ + count < longRun_) {
      chars_.append(count, Blank);
      tailBlanks_ += count;
      return;
    }
    chars_.resize(chars_.size() - tailBlanks_);
    heldBlanks_ += tailBlanks_ + count;
    tailBlanks_ = 0;
    return;
  }
  if (heldBlanks_ > 0) LetHeldBlanksGo();
  // Nothing can remove any other character: all but the last two go on as they are written.
  constexpr std::size_t Block = 4096;
  for (std::size_t written = 0; written < count;) {
    const std::size_t length = std::min(Block, count - written);
    chars_.append(length, ch);
    tailBlanks_ = 0;
    written += length;
    HandOn();
  }
}

void ReflowResult::AppendFrom(const ReflowInput& input, std::size_t from, std::size_t count) {
  const std::size_t end = from + count;
  // (what is written of a long line goes on a block at a time)
  const auto take = [this](std::u32string_view block) {
    Append(block);
    if (chars_.size() >= tailBlanks_ + 4 * HeldChars::Block) HandOn();
  };
  if (end <= input.runAt_) {
    // (a line or a break, most often, held as it came)
    const std::u32string_view chars = input.chars_.AsTheyAre(from - input.base_, count);
    if (count <= HeldChars::Block && chars.size() == count) {
      take(chars);
    } else {
      input.chars_.Blocks(from - input.base_, count, take);
    }
    return;
  }
  while (from < end) {
    if (from >= input.runAt_ && from < input.runAt_ + input.runCount_) {
      const std::size_t length = std::min(end, input.runAt_ + input.runCount_) - from;
      AppendRun(input.runChar_, length);
      from += length;
      continue;
    }
    const ReflowInput::Stretch stretch = input.StretchFrom(from, end - from);
    input.chars_.Blocks(stretch.index, stretch.length, take);
    from += stretch.length;
  }
}

void ReflowResult::RemoveBlanks(std::size_t count) {
  const std::size_t held = std::min(count, heldBlanks_);
  heldBlanks_ -= held;
  count -= held;
  chars_.resize(chars_.size() - count);
  tailBlanks_ -= count;
}

void ReflowResult::LetHeldBlanksGo() {
  HandOnFront(chars_.size());
  const std::size_t kept = std::min<std::size_t>(heldBlanks_, 2);
  PutBlanks(next_, heldBlanks_ - kept);
  handedOn_ += heldBlanks_ - kept;
  chars_.assign(kept, Blank);
  tailBlanks_ = kept;
  heldBlanks_ = 0;
}

void ReflowResult::HandOnFront(std::size_t count) {
  if (count == 0) return;
  next_.Put(std::u32string_view(chars_).substr(0, count));
  chars_.erase(0, count);
  handedOn_ += count;
}

void ReflowResult::HandOn() {
  const std::size_t keep = tailBlanks_ + kept_;
  if (chars_.size() > keep) HandOnFront(chars_.size() - keep);
}

void ReflowResult::HandOnAll() {
  HandOnFront(chars_.size());
  PutBlanks(next_, heldBlanks_);
  handedOn_ += heldBlanks_;
  heldBlanks_ = 0;
  tailBlanks_ = 0;
}

}  // namespace sorvane::reflow
