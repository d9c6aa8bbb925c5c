// The rules of the line reflow: the tests on the first character of a line, the five rules
// tried in order for each break, and the step that measures the line after and decides.
// One step per break, so a run is linear in the length of the text.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "reflow/prestrings.h"
#include "reflow/reflowrun.h"

namespace sorvane::reflow {
namespace {

// The middle dot, a bullet like "*", "-" and "+".
constexpr int MiddleDotCode = 183;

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
  if (run.store.KeepsBreakBeforeIndentedLines()) return Outcome::Stay;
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

// Whether the line after ends at `position`: a break or the end of the text begins there.
bool LineEndsAt(const ReflowRun& run, std::size_t position) {
  return BreakBeginsAt(run, position) || CharAt(run, position) == NoChar;
}

// A signature line: "-- " or "--" behind the leading blanks and prestrings.
bool IsSignatureLine(const ReflowRun& run) {
  const std::size_t at = run.LeadBlanks + run.PrestringWidth;
  if (CharAt(run, at + 1) != U'-' || CharAt(run, at + 2) != U'-') return false;
  if (LineEndsAt(run, at + 3)) return true;
  return CharAt(run, at + 3) == Blank && LineEndsAt(run, at + 4);
}

// With wrapping, the signature block keeps its lines as they are: the signature line and the
// lines after it at the same depth of prestrings, up to a line that holds nothing but them. Its
// lines lose what any kept line loses.
Outcome SignatureBlock(ReflowRun& run) {
  if (!run.store.WrapsLines()) return Outcome::NoDecision;
  const std::size_t depth = run.HasPrestring ? run.PrestringDepth : 0;
  if (IsSignatureLine(run)) {
    run.InSignature = true;
    run.SignatureDepth = depth;
  } else if (!run.InSignature) {
    return Outcome::NoDecision;
  } else if (depth != run.SignatureDepth ||
             LineEndsAt(run, run.LeadBlanks + run.PrestringWidth + 1)) {
    run.InSignature = false;
    return Outcome::NoDecision;
  }
  run.SkipCount = run.LeadBlanks;
  if (run.store.PrestringMode == "R") run.SkipCount += run.PrestringWidth;
  return Outcome::Stay;
}

// A sentence end followed by a change of indentation begins a new paragraph.
Outcome SentenceEndWithNewIndent(ReflowRun& run) {
  if (run.firstStep || !IsSentenceEnd(run.LastChar) ||
      run.LeadBlanks == run.PrevLeadBlanks + run.BulletWidth) {
    return Outcome::NoDecision;
  }
  if (run.store.KeepsBreakBeforeIndentedLines()) run.SkipCount = 0;
  if (BreakBeginsAt(run, run.LeadBlanks + run.PrestringWidth + 1)) run.KeepNextBreak = true;
  return Outcome::Stay;
}

// A separator line: three equal characters from ---, ===, ***, ###, +++, ___.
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

// A blank line, nothing but spaces; they go, and both breaks around it stay.
Outcome BlankLine(ReflowRun& run) {
  if (!BreakBeginsAt(run, run.LeadBlanks + 1)) return Outcome::NoDecision;
  run.KeepNextBreak = true;
  run.SkipCount = run.LeadBlanks;
  run.UnquotedRun = 0;
  return Outcome::Stay;
}

// A line that begins with the prestring is decided by the prestring rules.
Outcome PrestringLine(ReflowRun& run) {
  return run.HasPrestring ? DecidePrestringLine(run) : Outcome::NoDecision;
}

// Any other line is joined unless its first character keeps the break.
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
  for (const Rule rule : {SignatureBlock, SentenceEndWithNewIndent, SeparatorLine, BlankLine,
                          PrestringLine, AnyOtherLine}) {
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
  if (run.LineIsShort && run.store.KeepsBreakAfterShortLines()) run.KeepNextBreak = true;
}

}  // namespace

// The decision on the break in front of the line after; nothing is written yet.
Outcome DecideStep(ReflowRun& run) {
  BeginStep(run);
  MeasureStep(run);
  const Outcome outcome = KeepFirstLineAndKeptBreak(run, ApplyRules(run));
  // Where the lines are wrapped, a quoted line that stays a line keeps its prestrings with the
  // first prestring left: the wrapping repeats them, so a quote reads as one on every line.
  if (outcome == Outcome::Stay && run.PrestringWidth > 0 && run.store.WrapsLines() &&
      run.store.PrestringMode == "L") {
    run.SkipCount = std::min(run.SkipCount, run.LeadBlanks);
  }
  return outcome;
}

// Once the whole line after is written: what its length says for the next step.
void EndStep(ReflowRun& run) {
  ShortLineTest(run);
  run.KeepThisBreak = false;
}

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

}  // namespace sorvane::reflow
