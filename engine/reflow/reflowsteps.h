// The workings of the reflow fed in pieces (ReflowPass in reflow.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "pipeline/pieces.h"
#include "program/store.h"
#include "reflow/reflow.h"
#include "reflow/reflowinput.h"
#include "reflow/reflowresult.h"
#include "reflow/reflowrun.h"

namespace sorvane::reflow {

// Runs the step for a line once the line, its break and whatever the rules read after it are
// there, and hands on the result up to the spaces at its end and the two characters before
// them, which the next step may still change or read.
class ReflowSteps {
 public:
  ReflowSteps(const Store& store, std::size_t longestLine, TextSink& next, ReflowLimits limits,
              const WordTable* words);
  ReflowSteps(const ReflowSteps&) = delete;
  ReflowSteps& operator=(const ReflowSteps&) = delete;

  void Put(std::u32string_view piece);
  void Finish();

 private:
  // The step for the line after, which ends where its break begins; `next` is where the line
  // after it begins (npos: none). Before the text has ended, a step that reads past what is
  // there is taken back: false.
  bool Step(std::size_t breakStart, std::size_t next, bool textEnded);
  // Decides the step for the line after, of `lineLength` characters so far, and writes the
  // break and those characters; false (nothing done) when the rules need more of the text.
  bool Decide(std::size_t lineLength, bool lineComplete, bool textEnded);
  // The line after is written: moves on to the line that begins at `next` (npos: none).
  void EndLine(std::size_t breakStart, std::size_t next);
  // Decides the step for a long line whose break has not come, if what it reads is there.
  void OpenLongLine();
  // Writes what has come of an open line; true once the line has ended.
  bool GoOnWithLongLine(bool textEnded);
  // A step needs more of the text: it is tried again once enough more has come. A long line
  // it waits on is held compactly meanwhile.
  void WaitForMore();

  ReflowInput input_;
  ReflowResult result_;
  ReflowRun run_;
  TextSink& next_;
  std::size_t breakStart_ = 0;  // where the break in front of the line after begins
  std::size_t searched_ = 0;    // no LF of the line after lies before this
  const std::size_t longLine_;
  const std::size_t manyChars_;  // a line this long whose step waits is held compactly
  bool lineOpen_ = false;        // the line after is decided and written up to `openFrom_`
  std::size_t openFrom_ = 0;
  std::size_t openLength_ = 0;  // its characters so far
  // No step is tried before the text reaches this far, or, where it ended in a run held as a
  // count, before something else follows the run.
  std::size_t retryAt_ = 0;
  bool waitingOnRun_ = false;
};

}  // namespace sorvane::reflow
