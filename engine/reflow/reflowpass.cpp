// The reflow fed in pieces: finds the lines as their pieces come, takes the step for each once
// what it reads is there, writes the break or the join and the line, and writes a long line as
// it comes.
#include "reflow/reflowsteps.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "reflow/reflow.h"

namespace sorvane {
namespace reflow {
namespace {

// Where the line that begins at `lineStart` ends.
struct LineEnd {
  std::size_t breakStart;  // the CR of a CR LF break, the bare LF, or the end of the text
  std::size_t next;        // the start of the next line, or npos for the last line
};

LineEnd FindLineEnd(const ReflowInput& text, std::size_t lineStart) {
  const std::size_t lf = text.Find(Lf, lineStart);
  if (lf == Text::npos) return {text.End(), Text::npos};
  const bool crBefore = lf > lineStart && text[lf - 1] == Cr;
  return {crBefore ? lf - 1 : lf, lf + 1};
}

// Appends `count` characters of the text from `from` to the result.
void WriteFrom(ReflowRun& run, std::size_t from, std::size_t count) {
  run.result.AppendFrom(run.text, from, count);
}

// Writes the break (stay) or one blank in place of the trailing spaces and the break (join),
// then the line after without its first SkipCount characters. Never removes more than the line.
void CarryOut(ReflowRun& run, Outcome outcome, std::size_t breakStart) {
  if (!run.firstStep) {
    if (outcome == Outcome::Stay) {
      WriteFrom(run, breakStart, run.lineStart - breakStart);
    } else if (run.JoinsWord) {
      run.result.RemoveBlanks(run.TrailBlanks);
      if (run.DropsHyphen) run.result.RemoveLast();
    } else {
      run.result.RemoveBlanks(run.TrailBlanks);
      run.result.Append(Blank);
    }
  }
  const std::size_t skip = std::min(run.SkipCount, run.lineLength);
  WriteFrom(run, run.lineStart + skip, run.lineLength - skip);
}

}  // namespace

ReflowSteps::ReflowSteps(const Store& store, std::size_t longestLine, TextSink& next,
                         ReflowLimits limits, const WordTable* words)
    : input_(limits.longRun, limits.manyChars),
      // (a word split at a line end is read back from the result)
      result_(next, limits.longRun, store.CleansPdfCopy() ? WordTail : 2),
      run_(input_, result_, store, words),
      next_(next),
      longLine_(limits.longLine),
      manyChars_(limits.manyChars) {
  run_.LongestLine = longestLine;
}

bool ReflowSteps::Decide(std::size_t lineLength, bool lineComplete, bool textEnded) {
  const ReflowValues before = run_;
  run_.lineLength = lineLength;
  run_.lineIncomplete = !lineComplete;
  run_.readPastText = false;
  const Outcome outcome = DecideStep(run_);
  run_.lineIncomplete = false;
  if (run_.readPastText && !textEnded) {
    static_cast<ReflowValues&>(run_) = before;
    return false;
  }
  CarryOut(run_, outcome, breakStart_);
  return true;
}

void ReflowSteps::EndLine(std::size_t breakStart, std::size_t next) {
  EndStep(run_);
  breakStart_ = breakStart;
  run_.lineStart = next;
  run_.firstStep = false;
}

bool ReflowSteps::Step(std::size_t breakStart, std::size_t next, bool textEnded) {
  if (!Decide(breakStart - run_.lineStart, true, textEnded)) return false;
  EndLine(breakStart, next);
  return true;
}

void ReflowSteps::OpenLongLine() {
  // A CR at the end may be the first half of the line's break.
  const std::size_t end = input_.End() - (input_[input_.End() - 1] == Cr ? 1 : 0);
  if (end <= run_.lineStart || end - run_.lineStart < longLine_ ||
      !Decide(end - run_.lineStart, false, false)) {
    return;
  }
  openLength_ = end - run_.lineStart;
  openFrom_ = end;
  lineOpen_ = true;
}

bool ReflowSteps::GoOnWithLongLine(bool textEnded) {
  const std::size_t lf = input_.Find(Lf, openFrom_);
  std::size_t end = input_.End();
  if (lf != Text::npos) {
    end = lf > openFrom_ && input_[lf - 1] == Cr ? lf - 1 : lf;
  } else if (!textEnded && end > openFrom_ && input_[end - 1] == Cr) {
    --end;
  }
  WriteFrom(run_, openFrom_, end - openFrom_);
  openLength_ += end - openFrom_;
  openFrom_ = end;
  if (lf == Text::npos && !textEnded) return false;
  run_.lineLength = openLength_;
  lineOpen_ = false;
  EndLine(end, lf == Text::npos ? Text::npos : lf + 1);
  return true;
}

void ReflowSteps::WaitForMore() {
  const std::size_t end = input_.End();
  const std::size_t read = end - std::min(end, run_.lineStart);
  retryAt_ = end + read / 2;
  if (read >= manyChars_) input_.Compact();
  // A step that read to the end of a run held as a count needs what follows the run, and the
  // run cannot be let go before the step is taken.
  waitingOnRun_ = input_.EndsInRun();
}

void ReflowSteps::Put(std::u32string_view piece) {
  input_.Append(piece);
  // Each line whose break is there is stepped over, until a step needs more of the text. A step
  // that needed more is tried again once half as much again has come as it read, so that a line
  // whose step reads to its end (one of blanks, say) is not read again for every piece. One
  // that read to the end of a run held as a count is tried again once the run has ended.
  while ((input_.End() >= retryAt_ || (waitingOnRun_ && !input_.EndsInRun())) &&
         (!lineOpen_ || GoOnWithLongLine(false))) {
    const std::size_t lf = input_.Find(Lf, std::max(searched_, run_.lineStart));
    if (lf == Text::npos) {
      searched_ = input_.End();
      // A long line is written as it comes once its step is decided.
      if (input_.End() > run_.lineStart) OpenLongLine();
      if (!lineOpen_) {
        WaitForMore();
        break;
      }
      continue;
    }
    searched_ = lf;
    const bool crBefore = lf > run_.lineStart && input_[lf - 1] == Cr;
    if (!Step(crBefore ? lf - 1 : lf, lf + 1, false)) {
      WaitForMore();
      break;
    }
  }
  result_.HandOn();
  input_.LetGoBefore(lineOpen_ ? openFrom_ : breakStart_);
}

void ReflowSteps::Finish() {
  if (lineOpen_) {
    GoOnWithLongLine(true);
    if (run_.lineStart == Text::npos) {
      result_.HandOnAll();
      next_.Finish();
      return;
    }
  }
  while (true) {
    const LineEnd end = FindLineEnd(input_, run_.lineStart);
    Step(end.breakStart, end.next, true);
    if (end.next == Text::npos) break;
  }
  result_.HandOnAll();
  next_.Finish();
}

}  // namespace reflow

ReflowPass::ReflowPass(const Store& store, std::size_t longestLine, TextSink& next,
                       ReflowLimits limits, const WordTable* words)
    : steps_(std::make_unique<reflow::ReflowSteps>(store, longestLine, next, limits, words)) {}

ReflowPass::~ReflowPass() = default;

void ReflowPass::Put(std::u32string_view piece) {
  steps_->Put(piece);
}

void ReflowPass::Finish() {
  steps_->Finish();
}

}  // namespace sorvane
