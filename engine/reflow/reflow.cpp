// The line reflow: removes the hard line breaks inside paragraphs and keeps those that carry
// structure. One step per break decides stay or join and writes the line after to the result,
// so a run is linear in the length of the text.
#include "reflow/reflow.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "reflow/prestrings.h"

namespace sorvane {
namespace reflow {
namespace {

// The middle dot, a bullet like "*", "-" and "+".
constexpr int MiddleDotCode = 183;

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

bool IsWhite(char32_t ch) {
  return ch == Blank || ch == Tab;
}

// The number of spaces and tabs in a row from `position` of the line after.
std::size_t WhiteFrom(const ReflowRun& run, std::size_t position) {
  std::size_t count = 0;
  while (IsWhite(CharAt(run, position + count))) ++count;
  return count;
}

using CharacterTest = Outcome (*)(ReflowRun&, char32_t);

// The text ends where the first character would be.
Outcome NoFirstCharacter(ReflowRun&, char32_t first) {
  return first == NoChar ? Outcome::Stay : Outcome::NoDecision;
}

// A line indented by a tab: kept with IndentOption "I", else joined without its white space.
Outcome TabIndentedLine(ReflowRun& run, char32_t first) {
  if (first != Tab) return Outcome::NoDecision;
  if (run.store.IndentOption == "I") return Outcome::Stay;
  if (!run.KeepThisBreak) run.SkipCount += WhiteFrom(run, run.SkipCount + 1);
  return Outcome::Join;
}

// A line that begins with a digit, as NumberMode says.
Outcome NumberLine(ReflowRun& run, char32_t first) {
  const std::string& mode = run.store.NumberMode;
  if (DigitValue(first, 10) < 0) return Outcome::NoDecision;
  if (mode == "K") return Outcome::Stay;
  if (mode == "L" && IsSentenceEnd(run.LastChar)) {
    if (run.store.PrestringMode != "R") run.SkipCount = run.LeadBlanks;
    return Outcome::Stay;
  }
  return Outcome::NoDecision;
}

// A line that begins with a capital letter, as CapMode says.
Outcome CapitalLine(ReflowRun& run, char32_t first) {
  const std::string& mode = run.store.CapMode;
  if (!IsCapital(first)) return Outcome::NoDecision;
  if (mode == "K") return Outcome::Stay;
  if (mode == "L" && IsSentenceEnd(run.LastChar)) return Outcome::Stay;
  return Outcome::NoDecision;
}

// A list item such as "a)" or "1)".
Outcome ListItemLine(ReflowRun& run, char32_t) {
  return CharAt(run, run.SkipCount + 2) == U')' ? Outcome::Stay : Outcome::NoDecision;
}

// A bullet line: "*", "-", "+" or the middle dot; its text begins BulletWidth further in.
Outcome BulletLine(ReflowRun& run, char32_t first) {
  if (first != U'*' && first != U'-' && first != U'+' && AnsiCode(first) != MiddleDotCode) {
    return Outcome::NoDecision;
  }
  run.BulletWidth = 1 + WhiteFrom(run, run.LeadBlanks + run.PrestringWidth + 2);
  if (run.store.PrestringMode == "L") run.SkipCount = run.LeadBlanks;
  return Outcome::Stay;
}

// A bullet written as a lower-case "o" and a blank or tab.
Outcome LetterOBulletLine(ReflowRun& run, char32_t) {
  const bool bullet =
      CharAt(run, run.LeadBlanks + 1) == U'o' && IsWhite(CharAt(run, run.LeadBlanks + 2));
  return bullet ? Outcome::Stay : Outcome::NoDecision;
}

using Rule = Outcome (*)(ReflowRun&);

// Rule 1: a sentence end followed by a change of indentation begins a new paragraph.
Outcome SentenceEndWithNewIndent(ReflowRun& run) {
  if (run.firstStep || !IsSentenceEnd(run.LastChar) ||
      run.LeadBlanks == run.PrevLeadBlanks + run.BulletWidth) {
    return Outcome::NoDecision;
  }
  if (run.store.IndentOption == "I") run.SkipCount = 0;
  if (BreakBeginsAt(run, run.LeadBlanks + run.PrestringWidth + 1)) run.KeepNextBreak = true;
  return Outcome::Stay;
}

// Rule 2: a separator line: three equal characters from ---, ===, ***, ###, +++, ___.
Outcome SeparatorLine(ReflowRun& run) {
  static constexpr std::u32string_view separators = U"-=*#+_";
  const std::size_t position = run.LeadBlanks + run.PrestringWidth + 1;
  const char32_t ch = CharAt(run, position);
  if (separators.find(ch) == std::u32string_view::npos || CharAt(run, position + 1) != ch ||
      CharAt(run, position + 2) != ch) {
    return Outcome::NoDecision;
  }
  run.KeepNextBreak = true;
  return Outcome::Stay;
}

// Rule 3: a blank line, nothing but spaces; they go, and both breaks around it stay.
Outcome BlankLine(ReflowRun& run) {
  if (!BreakBeginsAt(run, run.LeadBlanks + 1)) return Outcome::NoDecision;
  run.KeepNextBreak = true;
  run.SkipCount = run.LeadBlanks;
  run.UnquotedRun = 0;
  return Outcome::Stay;
}

// Rule 4: a line that begins with the prestring is decided by the prestring rules.
Outcome PrestringLine(ReflowRun& run) {
  return run.HasPrestring ? DecidePrestringLine(run) : Outcome::NoDecision;
}

// Rule 5: any other line is joined unless its first character keeps the break.
Outcome AnyOtherLine(ReflowRun& run) {
  return FirstCharacterTest(run) == Outcome::Stay ? Outcome::Stay : Outcome::Join;
}

// The spaces at the end of the line before, the tail of the result so far.
std::size_t MeasureTrailBlanks(const ReflowRun& run) {
  return run.result.TrailingBlanks();
}

// The last character of the line before behind its trailing spaces and a closing ")"; empty
// where that would be the first character of the text or lie before it.
char32_t MeasureLastChar(const ReflowRun& run) {
  const ReflowResult& result = run.result;
  if (result.Size() < run.TrailBlanks + 2) return NoChar;
  std::size_t back = run.TrailBlanks;  // places before the end of the result
  if (result.FromEnd(back) == U')') ++back;
  return result.Size() - 1 - back == 0 ? NoChar : result.FromEnd(back);
}

// Every step but the first moves on one line and turns a pending KeepNextBreak into this one.
void BeginStep(ReflowRun& run) {
  if (run.firstStep) return;
  run.PrevLeadBlanks = run.LeadBlanks;
  ++run.LineNumber;
  if (run.KeepNextBreak) {
    run.KeepNextBreak = false;
    run.KeepThisBreak = true;
  }
}

// The values of the line before and the line after that the rules read.
void MeasureStep(ReflowRun& run) {
  run.TrailBlanks = run.firstStep ? 0 : MeasureTrailBlanks(run);
  std::size_t blanks = 0;
  while (CharAt(run, blanks + 1) == Blank) ++blanks;
  run.LeadBlanks = blanks;
  AnalysePrestrings(run);
  run.SkipCount = run.LeadBlanks;
  run.LastChar = run.firstStep ? NoChar : MeasureLastChar(run);
}

// The first rule that decides gives the outcome.
Outcome ApplyRules(ReflowRun& run) {
  for (const Rule rule :
       {SentenceEndWithNewIndent, SeparatorLine, BlankLine, PrestringLine, AnyOtherLine}) {
    const Outcome outcome = rule(run);
    if (outcome != Outcome::NoDecision) return outcome;
  }
  return Outcome::Join;
}

// A join at the first step, or where the previous step asked for this break, becomes a stay.
Outcome KeepFirstLineAndKeptBreak(ReflowRun& run, Outcome outcome) {
  if (outcome != Outcome::Join) return outcome;
  if (run.firstStep) {
    run.SkipCount = run.LeadBlanks + run.PrestringWidth;
    return Outcome::Stay;
  }
  return run.KeepThisBreak ? Outcome::Stay : Outcome::Join;
}

// The short-line test: with ShortLineOption "S" the break behind a short line stays. Compared in
// integers: (length + 2) < 0.8 * LongestLine.
void ShortLineTest(ReflowRun& run) {
  run.LineIsShort = 5 * (run.lineLength + 2) < 4 * run.LongestLine;
  if (run.LineIsShort && run.store.ShortLineOption == "S") run.KeepNextBreak = true;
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
    } else {
      run.result.RemoveBlanks(run.TrailBlanks);
      run.result.Append(Blank);
    }
  }
  const std::size_t skip = std::min(run.SkipCount, run.lineLength);
  WriteFrom(run, run.lineStart + skip, run.lineLength - skip);
}

// The decision on the break in front of the line after; nothing is written yet.
Outcome DecideStep(ReflowRun& run) {
  BeginStep(run);
  MeasureStep(run);
  return KeepFirstLineAndKeptBreak(run, ApplyRules(run));
}

// Once the whole line after is written: what its length says for the next step.
void EndStep(ReflowRun& run) {
  ShortLineTest(run);
  run.KeepThisBreak = false;
}

}  // namespace

char32_t CharAt(const ReflowRun& run, std::size_t position) {
  const std::size_t index = run.lineStart + position - 1;
  if (index < run.text.End()) return run.text[index];
  run.readPastText = true;
  return NoChar;
}

bool BreakBeginsAt(const ReflowRun& run, std::size_t position) {
  const char32_t ch = CharAt(run, position);
  return ch == Lf || (ch == Cr && CharAt(run, position + 1) == Lf);
}

bool IsSentenceEnd(char32_t ch) {
  return ch == U'.' || ch == U'!' || ch == U'?' || ch == U':';
}

Outcome FirstCharacterTest(ReflowRun& run) {
  run.BulletWidth = 0;
  const char32_t first = CharAt(run, run.LeadBlanks + run.PrestringWidth + 1);
  for (const CharacterTest test : {NoFirstCharacter, TabIndentedLine, NumberLine, CapitalLine,
                                   ListItemLine, BulletLine, LetterOBulletLine}) {
    const Outcome outcome = test(run, first);
    if (outcome != Outcome::NoDecision) return outcome;
  }
  return Outcome::NoDecision;
}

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
  const std::size_t keep = tailBlanks_ + 2;
  if (chars_.size() > keep) HandOnFront(chars_.size() - keep);
}

void ReflowResult::HandOnAll() {
  HandOnFront(chars_.size());
  PutBlanks(next_, heldBlanks_);
  handedOn_ += heldBlanks_;
  heldBlanks_ = 0;
  tailBlanks_ = 0;
}

}  // namespace reflow

void LongestLineMeasure::EndLine(std::size_t length) {
  longest_ = std::max(longest_, length + 2);
}

void LongestLineMeasure::Put(std::u32string_view piece) {
  const char32_t lineEnd = breaks_ == MeasuredBreaks::CrOnceConverted ? Cr : Lf;
  // The CRs in a row at the end of `count` characters from `at`, counting those the line held
  // before them when all of them are CRs.
  const auto crsAtEnd = [&](std::size_t at, std::size_t count) {
    std::size_t crs = 0;
    while (crs < count && piece[at + count - 1 - crs] == Cr) ++crs;
    return crs == count ? crsBefore_ + crs : crs;
  };
  std::size_t at = 0;
  for (std::size_t end = FindCharacter(piece, lineEnd, at); end != Text::npos;
       end = FindCharacter(piece, lineEnd, at)) {
    const std::size_t count = end - at;
    std::size_t crs = 0;
    if (breaks_ == MeasuredBreaks::AsTheyAre) crs = std::min<std::size_t>(crsAtEnd(at, count), 1);
    if (breaks_ == MeasuredBreaks::LfOnceConverted) crs = crsAtEnd(at, count);
    EndLine(line_ + count - crs);
    line_ = 0;
    crsBefore_ = 0;
    at = end + 1;
  }
  const std::size_t rest = piece.size() - at;
  crsBefore_ = crsAtEnd(at, rest);
  line_ += rest;
}

void LongestLineMeasure::Finish() {
  EndLine(line_);
  line_ = 0;
  crsBefore_ = 0;
}

std::size_t LongestLineMeasure::Longest() const {
  return std::max(longest_, line_ + 2);
}

std::size_t LongestLine(const Text& text) {
  LongestLineMeasure measure;
  measure.Put(text);
  return measure.Longest();
}

ReflowPass::ReflowPass(const Store& store, std::size_t longestLine, TextSink& next,
                       ReflowLimits limits)
    : input_(limits.longRun, limits.manyChars),
      result_(next, limits.longRun),
      run_(input_, result_, store),
      next_(next),
      longLine_(limits.longLine),
      manyChars_(limits.manyChars) {
  run_.LongestLine = longestLine;
}

bool ReflowPass::Decide(std::size_t lineLength, bool lineComplete, bool textEnded) {
  const reflow::ReflowValues before = run_;
  run_.lineLength = lineLength;
  run_.lineIncomplete = !lineComplete;
  run_.readPastText = false;
  const reflow::Outcome outcome = reflow::DecideStep(run_);
  run_.lineIncomplete = false;
  if (run_.readPastText && !textEnded) {
    static_cast<reflow::ReflowValues&>(run_) = before;
    return false;
  }
  reflow::CarryOut(run_, outcome, breakStart_);
  return true;
}

void ReflowPass::EndLine(std::size_t breakStart, std::size_t next) {
  reflow::EndStep(run_);
  breakStart_ = breakStart;
  run_.lineStart = next;
  run_.firstStep = false;
}

bool ReflowPass::Step(std::size_t breakStart, std::size_t next, bool textEnded) {
  if (!Decide(breakStart - run_.lineStart, true, textEnded)) return false;
  EndLine(breakStart, next);
  return true;
}

void ReflowPass::OpenLongLine() {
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

bool ReflowPass::GoOnWithLongLine(bool textEnded) {
  const std::size_t lf = input_.Find(Lf, openFrom_);
  std::size_t end = input_.End();
  if (lf != Text::npos) {
    end = lf > openFrom_ && input_[lf - 1] == Cr ? lf - 1 : lf;
  } else if (!textEnded && end > openFrom_ && input_[end - 1] == Cr) {
    --end;
  }
  reflow::WriteFrom(run_, openFrom_, end - openFrom_);
  openLength_ += end - openFrom_;
  openFrom_ = end;
  if (lf == Text::npos && !textEnded) return false;
  run_.lineLength = openLength_;
  lineOpen_ = false;
  EndLine(end, lf == Text::npos ? Text::npos : lf + 1);
  return true;
}

void ReflowPass::WaitForMore() {
  const std::size_t end = input_.End();
  const std::size_t read = end - std::min(end, run_.lineStart);
  retryAt_ = end + read / 2;
  if (read >= manyChars_) input_.Compact();
  // A step that read to the end of a run held as a count needs what follows the run, and the
  // run cannot be let go before the step is taken.
  waitingOnRun_ = input_.EndsInRun();
}

void ReflowPass::Put(std::u32string_view piece) {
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

void ReflowPass::Finish() {
  if (lineOpen_) {
    GoOnWithLongLine(true);
    if (run_.lineStart == Text::npos) {
      result_.HandOnAll();
      next_.Finish();
      return;
    }
  }
  while (true) {
    const reflow::LineEnd end = reflow::FindLineEnd(input_, run_.lineStart);
    Step(end.breakStart, end.next, true);
    if (end.next == Text::npos) break;
  }
  result_.HandOnAll();
  next_.Finish();
}

void Reflow(Text& text, const Store& store) {
  TextCollector result;
  result.text.reserve(text.size());  // the reflow never lengthens a text
  ReflowPass pass(store, LongestLine(text), result);
  FeedWhole(text, pass);
  text = std::move(result.text);
}

}  // namespace sorvane
