// The text a run of the reflow reads, as it comes in pieces.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/heldchars.h"
#include "text/text.h"

namespace sorvane::reflow {

// A blank or a tab: the white space inside a line.
constexpr bool IsWhite(char32_t ch) {
  return ch == Blank || ch == Tab;
}

// The text a run reads: what has come of it and is not yet behind the line after. Positions
// count from the start of the whole text. A long run of one white character (blank or tab) is
// held as a count, so that a line of millions of them needs no buffer of their size.
class ReflowInput {
 public:
  ReflowInput(std::size_t longRun, std::size_t manyChars) : longRun_(longRun), chars_(manyChars) {}

  // The position just past what has come.
  std::size_t End() const { return end_; }
  // Whether what has come ends in the run held as a count.
  bool EndsInRun() const { return runAt_ != Text::npos && runAt_ + runCount_ == End(); }
  // The character at `position`, which lies before End() and not before what was let go.
  char32_t operator[](std::size_t position) const {
    if (position < runAt_) return chars_[position - base_];
    if (position < runAt_ + runCount_) return runChar_;
    return chars_[position - base_ - runCount_];
  }
  void Append(std::u32string_view piece);
  // The first `ch` at or after `from`, or npos.
  std::size_t Find(char32_t ch, std::size_t from) const;
  // What lies before `position` is read and written: it may go.
  void LetGoBefore(std::size_t position);
  // A step waits for more: what is held, if there is much of it, is held compactly.
  void Compact() { chars_.Compact(); }

 private:
  friend class ReflowResult;

  // Where in chars_ the characters from `from` on lie, and how many of them, up to `count` and
  // to the run (or the end); `from` lies outside the run.
  struct Stretch {
    std::size_t index;
    std::size_t length;
  };
  Stretch StretchFrom(std::size_t from, std::size_t count) const;

  const std::size_t longRun_;  // a run of this many is held as a count
  std::size_t end_ = 0;
  HeldChars chars_;  // what came, but the run held as a count
  // The position of chars_[0], less runCount_ where the run lies before it.
  std::size_t base_ = 0;
  // The run held as a count: at most one at a time; runAt_ is npos while there is none.
  std::size_t runAt_ = Text::npos;
  std::size_t runCount_ = 0;
  char32_t runChar_ = 0;
  // The same white character at the end of chars_, this many times in a row.
  std::size_t tailCount_ = 0;
};

}  // namespace sorvane::reflow
