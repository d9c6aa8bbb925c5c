// Writing the batch conversion's result.
#pragma once

#include <iosfwd>
#include <memory>
#include <string_view>

#include "pipeline/pieces.h"

namespace sorvane {

// Writes the text it is given to a stream as UTF-8 with LF line breaks, encoding each piece as
// it comes, so that no copy of the whole result is made. A CR at the end of a piece waits for
// the next one, which may begin with its LF. A text that is not empty ends with one LF, as text
// files and filters do: Finish adds it where the text does not end with a line break. Once the
// stream fails, the rest goes nowhere.
class BatchWriter final : public TextSink {
 public:
  explicit BatchWriter(std::ostream& out);
  void Put(std::u32string_view piece) override;
  void Finish() override;
  // Whether every byte so far reached the stream (after Finish: and was flushed).
  bool Good() const;

 private:
  void Write(std::u32string_view text);

  std::ostream& out_;
  bool crHeld_ = false;
  bool written_ = false;     // some text was written
  bool endsWithLf_ = false;  // and its last byte is an LF
  std::unique_ptr<char[]> bytes_;
};

// Writes `text` as above; false when the stream fails.
bool WriteWithLfBreaks(std::u32string_view text, std::ostream& out);

}  // namespace sorvane
