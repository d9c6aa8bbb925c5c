// The prestrings: finds the quote prefixes at the start of each line after and decides, as
// PrestringMode says, whether the break before a quoted line stays and how much of its start
// goes.
#include "reflow/prestrings.h"

#include <initializer_list>

namespace sorvane::reflow {
namespace {

// Whether the prestring stands at `position` of the line after. An occurrence begins inside
// the line: a prestring that holds a line break cannot reach from one line into the next ones.
bool HoldsPrestringAt(const ReflowRun& run, std::size_t position) {
  const Text& prestring = run.store.Prestring;
  if (prestring.empty()) return false;
  if (position > run.lineLength) {
    // where the line goes on, the prestring may yet stand there
    if (run.lineIncomplete) run.readPastText = true;
    return false;
  }
  for (std::size_t i = 0; i < prestring.size(); ++i) {
    if (CharAt(run, position + i) != prestring[i]) return false;
  }
  return true;
}

std::size_t BlanksFrom(const ReflowRun& run, std::size_t position) {
  std::size_t count = 0;
  while (CharAt(run, position + count) == Blank) ++count;
  return count;
}

// Whether the line after holds nothing but leading spaces and prestrings.
bool IsEmptyQuotedLine(const ReflowRun& run) {
  return BreakBeginsAt(run, run.LeadBlanks + run.PrestringWidth + 1);
}

void SkipBlanksAndPrestrings(ReflowRun& run) {
  run.SkipCount = run.LeadBlanks + run.PrestringWidth;
}

using Step = Outcome (*)(ReflowRun&);

// Answers the first step of `steps` that decides; Join when none does.
Outcome FirstDecision(ReflowRun& run, std::initializer_list<Step> steps) {
  for (const Step step : steps) {
    const Outcome outcome = step(run);
    if (outcome != Outcome::NoDecision) return outcome;
  }
  return Outcome::Join;
}

// A quoted empty line stays unchanged, and the next quoted line begins a new block.
Outcome LeaveEmptyQuotedLine(ReflowRun& run) {
  if (!IsEmptyQuotedLine(run)) return Outcome::NoDecision;
  run.KeepNextBreak = true;
  run.HasPrestring = false;
  run.SkipCount = 0;
  return Outcome::Stay;
}

// Inside a block the prestrings go with the leading spaces.
Outcome LeaveSkipInsideBlock(ReflowRun& run) {
  if (!run.QuoteStart) SkipBlanksAndPrestrings(run);
  return Outcome::NoDecision;
}

// In both modes: the first-character test, where it stays or joins.
Outcome QuotedFirstCharacter(ReflowRun& run) {
  return FirstCharacterTest(run);
}

// A quoted line broken off by a short unquoted line is joined to it.
Outcome LeaveJoinAfterShort(ReflowRun& run) {
  if (!run.QuoteAfterShort) return Outcome::NoDecision;
  SkipBlanksAndPrestrings(run);
  return Outcome::Join;
}

// The first line of a block keeps its prestrings.
Outcome LeaveBlockStart(ReflowRun& run) {
  if (!run.QuoteStart) return Outcome::NoDecision;
  run.SkipCount = run.LeadBlanks;
  return Outcome::Stay;
}

// With IndentOption "I", a change of the blanks behind the prestrings begins a new block.
Outcome LeaveIndentInsideQuote(ReflowRun& run) {
  if (!run.store.KeepsBreakBeforeIndentedLines()) return Outcome::NoDecision;
  if (run.BlanksAfterPrestring == run.PrevBlanksAfterPrestring) return Outcome::Join;
  run.SkipCount = run.LeadBlanks;
  return Outcome::Stay;
}

// Any other quoted line is joined without its prestrings.
Outcome LeaveJoin(ReflowRun& run) {
  SkipBlanksAndPrestrings(run);
  return Outcome::Join;
}

// The prestrings go with the leading spaces, whatever the outcome.
Outcome RemoveSkip(ReflowRun& run) {
  SkipBlanksAndPrestrings(run);
  return Outcome::NoDecision;
}

// A quoted empty line becomes an empty line.
Outcome RemoveEmptyQuotedLine(ReflowRun& run) {
  if (!IsEmptyQuotedLine(run)) return Outcome::NoDecision;
  run.KeepNextBreak = true;
  run.HasPrestring = false;
  return Outcome::Stay;
}

// A quoted line broken off by a short unquoted line is joined to it.
Outcome RemoveJoinAfterShort(ReflowRun& run) {
  return run.QuoteAfterShort ? Outcome::Join : Outcome::NoDecision;
}

// A quoted line indented further than the line before stays; only its prestrings' width
// of characters goes from its start.
Outcome RemoveIndentedQuote(ReflowRun& run) {
  if (run.LeadBlanks <= run.PrevLeadBlanks) return Outcome::NoDecision;
  run.SkipCount = run.PrestringWidth;
  return Outcome::Stay;
}

// K: every quoted line keeps its break and its prestrings; only the leading spaces go.
Outcome KeepAll(ReflowRun& run) {
  run.SkipCount = run.LeadBlanks;
  return Outcome::Stay;
}

// L: the first line of each quoted block keeps its prestrings, the lines joined to it lose them.
Outcome LeaveFirst(ReflowRun& run) {
  return FirstDecision(
      run, {LeaveEmptyQuotedLine, LeaveSkipInsideBlock, QuotedFirstCharacter, LeaveJoinAfterShort,
            LeaveBlockStart, LeaveIndentInsideQuote, LeaveJoin});
}

// R: every prestring goes.
Outcome RemoveAll(ReflowRun& run) {
  return FirstDecision(run, {RemoveSkip, RemoveEmptyQuotedLine, QuotedFirstCharacter,
                             RemoveJoinAfterShort, RemoveIndentedQuote});
}

}  // namespace

void AnalysePrestrings(ReflowRun& run) {
  if (!HoldsPrestringAt(run, run.LeadBlanks + 1)) {
    run.HasPrestring = false;
    run.QuoteStart = false;
    ++run.UnquotedRun;
    run.PrestringWidth = 0;
    return;
  }
  run.QuoteAfterShort = run.UnquotedRun == 1 && run.LineIsShort && run.LineNumber > 2;
  // Where the lines are wrapped and the first prestring stays, a quote stays a block of its own:
  // the short line before it is an attribution, not the start of a line the quote goes on.
  if (run.store.WrapsLines() && run.store.PrestringMode == "L") run.QuoteAfterShort = false;
  run.QuoteStart = !run.HasPrestring;
  run.PrevBlanksAfterPrestring = run.HasPrestring ? run.BlanksAfterPrestring : 0;
  run.HasPrestring = true;
  run.UnquotedRun = 0;
  run.PrevPrestringDepth = run.PrestringDepth;
  run.PrestringDepth = 0;
  run.PrestringWidth = 0;
  const std::size_t length = run.store.Prestring.size();
  while (HoldsPrestringAt(run, run.LeadBlanks + run.PrestringWidth + 1)) {
    ++run.PrestringDepth;
    run.BlanksAfterPrestring = BlanksFrom(run, run.LeadBlanks + run.PrestringWidth + length + 1);
    run.PrestringWidth += length + run.BlanksAfterPrestring;
  }
  // A change of depth begins a new block.
  if (run.store.PrestringMode == "L" && run.PrestringDepth != run.PrevPrestringDepth) {
    run.QuoteStart = true;
  }
}

Outcome DecidePrestringLine(ReflowRun& run) {
  const std::string& mode = run.store.PrestringMode;
  if (mode == "K") return KeepAll(run);
  if (mode == "L") return LeaveFirst(run);
  if (mode == "R") return RemoveAll(run);
  // A mode that is none of the three decides nothing of its own: the line is joined.
  return Outcome::Join;
}

}  // namespace sorvane::reflow
