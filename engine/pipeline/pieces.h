// A conversion fed a piece at a time. Each pass takes its text in pieces of any length, cut
// anywhere (inside a line break, a code, a tag or a prestring), keeps only the state its rules
// need, and hands its result on in pieces to the next pass. Fed the whole text as one piece, a
// pass gives exactly what it gives fed the same text in any other pieces.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace sorvane {

// Where a pass hands its result.
class TextSink {
 public:
  TextSink() = default;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  virtual ~TextSink() = default;

  // Takes the next piece of the text.
  virtual void Put(std::u32string_view piece) = 0;
  // The text has ended: what was held back goes on, and the next pass is finished too.
  virtual void Finish() = 0;
  // Takes the last piece of the text and finishes: Put(piece) then Finish(). A pass that would
  // hold back the end of a piece for the next may take the last one faster.
  virtual void FinishWith(std::u32string_view piece) {
    if (!piece.empty()) Put(piece);
    Finish();
  }
};

// What a pass has made and not yet handed on: collected until it is long enough to be worth a
// call of the next pass, then handed on as one piece.
class PieceBuffer {
 public:
  explicit PieceBuffer(TextSink& next, std::size_t handOnLength)
      : next_(next), handOn_(handOnLength) {
    text_.reserve(handOnLength);
  }

  void push_back(char32_t ch) { text_.push_back(ch); }
  void append(std::u32string_view piece) { text_.append(piece); }
  void append(std::size_t count, char32_t ch) { text_.append(count, ch); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  // Takes back what was collected from `length` on.
  void resize(std::size_t length) { text_.resize(length); }
  Text& text() { return text_; }

  // Hands on what was collected, if anything.
  void HandOn() {
    if (text_.empty()) return;
    next_.Put(text_);
    text_.clear();
  }
  // Hands on what was collected once it has reached the hand-on length.
  void HandOnWhenFull() {
    if (text_.size() >= handOn_) HandOn();
  }
  // Hands on what was collected and finishes the next pass.
  void Finish() {
    HandOn();
    next_.Finish();
  }

 private:
  TextSink& next_;
  std::size_t handOn_;
  Text text_;
};

// Collects what it is given into one text: the end of a chain of passes run on a whole text.
class TextCollector final : public TextSink {
 public:
  void Put(std::u32string_view piece) override { text.append(piece); }
  void Finish() override {}

  Text text;
};

// Feeds `text` to `sink` as one piece and finishes it.
inline void FeedWhole(std::u32string_view text, TextSink& sink) {
  sink.FinishWith(text);
}

}  // namespace sorvane
