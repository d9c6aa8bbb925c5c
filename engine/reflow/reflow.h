// The line reflow of TXT mode, as the rest of the program calls it. Its rules, the text a run
// reads and the result it writes are the folder's own (reflowrun.h and the headers it names).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "pipeline/pieces.h"
#include "program/store.h"
#include "reflow/words.h"
#include "text/holds.h"
#include "text/text.h"

namespace sorvane {

// Joins the lines inside paragraphs and keeps the breaks that carry structure, removing leading
// blanks and prestrings as the settings of `store` (and its Prestring) say. Linear in the
// length of the text. A bare LF counts as a break too.
void Reflow(Text& text, const Store& store);

// The greatest measured line length of `text`: characters of a line (CR and LF of its break not
// counted) plus 2. An empty text counts as one empty line.
std::size_t LongestLine(const Text& text);

// Which characters end a line for a `LongestLineMeasure`.
enum class MeasuredBreaks {
  AsTheyAre,  // an LF, a CR directly before it belonging to the break
  // As they will be once a text with LF breaks has had its line breaks converted: an LF, with
  // the whole run of CRs directly before it belonging to the break (the conversion leaves one)
  LfOnceConverted,
  // As they will be once a text with CR breaks (and no LF) has had them converted: a CR
  CrOnceConverted,
};

// Measures `LongestLine` of a text fed in pieces; hands nothing on.
class LongestLineMeasure final : public TextSink {
 public:
  explicit LongestLineMeasure(MeasuredBreaks breaks = MeasuredBreaks::AsTheyAre)
      : breaks_(breaks) {}
  void Put(std::u32string_view piece) override;
  void Finish() override;
  // The measure of the text fed so far, as if it ended there.
  std::size_t Longest() const;

 private:
  void EndLine(std::size_t length);

  MeasuredBreaks breaks_;
  std::size_t longest_ = 0;
  std::size_t line_ = 0;       // characters of the line so far
  std::size_t crsBefore_ = 0;  // the CRs in a row at its end
};

// From where the reflow fed in pieces holds what it has to hold otherwise than as it came.
struct ReflowLimits {
  // A line at least this long whose break has not come yet is written as it comes, once what
  // its step reads is there, so that a huge line needs no buffer of its size.
  std::size_t longLine = HoldLength(std::size_t{1} << 16);
  // A run of one white character this long is held as a count, in the text still to be read and
  // (blanks) at the end of the result.
  std::size_t longRun = HoldLength(4096);
  // The text still to be read, once this long while a step waits for more and all below 256, is
  // held a byte a character.
  std::size_t manyChars = HoldLength(std::size_t{1} << 20);
};

namespace reflow {
class ReflowSteps;  // the workings of a ReflowPass, the folder's own
}  // namespace reflow

// The reflow fed the text in pieces: it runs the step for a line once the line, its break and
// whatever the rules read after it are there, and hands on the result up to the spaces at its
// end and the two characters before them, which the next step may still change or read.
// `longestLine` is `LongestLine` of the whole text; `words`, where given, the words of the whole
// text, which the clean-up of a PDF copy reads at a word split at a line end.
class ReflowPass final : public TextSink {
 public:
  ReflowPass(const Store& store, std::size_t longestLine, TextSink& next, ReflowLimits limits = {},
             const WordTable* words = nullptr);
  ~ReflowPass() override;
  void Put(std::u32string_view piece) override;
  void Finish() override;

 private:
  std::unique_ptr<reflow::ReflowSteps> steps_;
};

}  // namespace sorvane
