// The result of a run of the reflow, handed on as far as no later step can change it.
#pragma once

#include <cstddef>
#include <string_view>

#include "pipeline/pieces.h"
#include "reflow/reflowinput.h"
#include "text/text.h"

namespace sorvane::reflow {

// The result of a run not yet handed on: the characters that the next steps may still change
// (the blanks at its end, which a join removes) or read (the two characters before them), and
// whatever was written after them in the same step. A long run of blanks at its end is held as
// a count.
class ReflowResult {
 public:
  // `kept` characters before the blanks at the end are kept for the next steps to read.
  ReflowResult(TextSink& next, std::size_t longRun, std::size_t kept = 2)
      : next_(next), longRun_(longRun), kept_(kept) {}

  // Characters of the result so far, those handed on included.
  std::size_t Size() const { return handedOn_ + chars_.size() + heldBlanks_; }
  // The character `back` places before the end (0: the last one); the blanks at the end and
  // the two characters before them are always there.
  char32_t FromEnd(std::size_t back) const {
    if (back < heldBlanks_) return Blank;
    return chars_[chars_.size() - 1 - (back - heldBlanks_)];
  }
  // The blanks at the end.
  std::size_t TrailingBlanks() const { return heldBlanks_ + tailBlanks_; }
  // How far back FromEnd can read: the characters not yet handed on.
  std::size_t Held() const { return chars_.size() + heldBlanks_; }
  // Removes the last character, which is no blank held as a count.
  void RemoveLast() { chars_.pop_back(); }
  void Append(char32_t ch);
  void Append(std::u32string_view chars);
  // Appends `count` characters [from, from + count) of `input`.
  void AppendFrom(const ReflowInput& input, std::size_t from, std::size_t count);
  // Removes `count` of the blanks at the end.
  void RemoveBlanks(std::size_t count);
  // Hands on all but the blanks at the end and the characters kept before them.
  void HandOn();
  // Hands on the rest: the text has ended.
  void HandOnAll();

 private:
  void AppendRun(char32_t ch, std::size_t count);
  // Blanks held as a count are followed by something else: they go on, but for the two the
  // next step may read.
  void LetHeldBlanksGo();
  void HandOnFront(std::size_t count);

  TextSink& next_;
  const std::size_t longRun_;  // blanks at the end, this many in a row, are held as a count
  const std::size_t kept_;     // characters before them kept for the next steps to read
  std::size_t handedOn_ = 0;
  Text chars_;
  std::size_t tailBlanks_ = 0;  // the blanks at the end of chars_
  std::size_t heldBlanks_ = 0;  // blanks after chars_, held as a count
};

}  // namespace sorvane::reflow
