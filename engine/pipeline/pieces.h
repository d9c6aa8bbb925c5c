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
  if (!text.empty()) sink.Put(text);
  sink.Finish();
}

}  // namespace sorvane
