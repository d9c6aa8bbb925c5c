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

// The bullets of text copied from a PDF: "•", "◦", "▪", "■", "□", "●", "○", "‣", "➢", "✓", and
// "–" when a blank follows it.
bool IsPdfBullet(const ReflowRun& run, char32_t first) {
  static constexpr std::u32string_view bullets =
      U"\u2022\u25E6\u25AA\u25A0\u25A1\u25CF\u25CB\u2023\u27A2\u2713";
  if (first == U'\u2013') return CharAt(run, run.LeadBlanks + run.PrestringWidth + 2) == Blank;
  return bullets.find(first) != std::u32string_view::npos;
}

// A bullet line: "*", "-", "+" or the middle dot (and with the clean-up of a PDF copy, its
// bullets); its text begins BulletWidth further in.
Outcome BulletLine(ReflowRun& run, char32_t first) {
  if (first != U'*' && first != U'-' && first != U'+' && AnsiCode(first) != MiddleDotCode &&
      !(run.store.CleansPdfCopy() && IsPdfBullet(run, first))) {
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

// The letters of the word that ends `back` places before the end of the result; empty when they
// reach further back than the result keeps or than LongestWordHalf.
Text WordBefore(const ReflowRun& run, std::size_t back) {
  Text word;
  while (back < run.result.Held() && run.letters.IsLetter(run.result.FromEnd(back))) {
    if (word.size() == LongestWordHalf) return Text();
    word.push_back(run.result.FromEnd(back));
    ++back;
  }
  // (the word may go on before what the result keeps)
  if (back == run.result.Held() && back < run.result.Size()) return Text();
  return Text(word.rbegin(), word.rend());
}

// The letters of the word that begins at `position` of the line after; empty when there are
// more than LongestWordHalf.
Text WordFrom(const ReflowRun& run, std::size_t position) {
  Text word;
  for (char32_t ch = CharAt(run, position); run.letters.IsLetter(ch);
       ch = CharAt(run, ++position)) {
    if (word.size() == LongestWordHalf) return Text();
    word.push_back(ch);
  }
  return word;
}

// Whether the words of the text hold `first`, a hyphen if `hyphen` says so, and `second`.
bool TextHolds(const ReflowRun& run, const Text& first, bool hyphen, const Text& second) {
  if (run.words == nullptr) return false;
  Text word;
  for (const char32_t ch : first) word.push_back(run.letters.Lower(ch));
  if (hyphen) word.push_back(U'-');
  for (const char32_t ch : second) word.push_back(run.letters.Lower(ch));
  return run.words->Holds(WordTable::HashOf(word));
}

// Whether the hyphen between the halves of a word split at a line end goes: it does where the
// text holds the joined word elsewhere, it stays where it holds the word with its hyphen, and
// else it goes where a dictionary knows the joined word. (Only the joined word is asked about:
// a dictionary accepts any two words that a hyphen joins.)
bool HyphenGoes(const ReflowRun& run, const Text& before, const Text& after) {
  if (before.empty() || after.empty()) return false;
  if (TextHolds(run, before, false, after)) return true;
  if (TextHolds(run, before, true, after)) return false;
  return run.store.Dictionaries != nullptr && run.store.Dictionaries->Knows(before + after);
}

// With the clean-up of a PDF copy, a word split at the line end: a line that ends in a letter and
// a hyphen, followed by a line whose first character is a letter, is joined without the blank;
// before a small letter the hyphen goes where HyphenGoes says, before a capital it stays. A soft
// hyphen at the end of a line always goes, and the halves are joined. Such a break is joined even
// behind a short line.
Outcome HyphenatedLineEnd(ReflowRun& run) {
  if (!run.store.CleansPdfCopy() || run.firstStep || (run.KeepThisBreak && !run.KeptForShortLine) ||
      run.result.Held() < run.TrailBlanks + 2) {
    return Outcome::NoDecision;
  }
  std::size_t firstAt = run.LeadBlanks + run.PrestringWidth + 1;
  while (CharAt(run, firstAt) == Blank) ++firstAt;
  const char32_t first = CharAt(run, firstAt);
  const char32_t hyphen = run.result.FromEnd(run.TrailBlanks);
  if (hyphen == U'\u00AD') {
    if (first == NoChar || IsWhite(first) || BreakBeginsAt(run, firstAt)) {
      return Outcome::NoDecision;
    }
    run.DropsHyphen = true;
  } else {
    if (!IsHyphen(hyphen) || !run.letters.IsLetter(run.result.FromEnd(run.TrailBlanks + 1))) {
      return Outcome::NoDecision;
    }
    if (run.letters.IsLowerCase(first)) {
      run.DropsHyphen =
          HyphenGoes(run, WordBefore(run, run.TrailBlanks + 1), WordFrom(run, firstAt));
    } else if (!run.letters.IsUpperCase(first)) {
      return Outcome::NoDecision;
    }
  }
  run.JoinsWord = true;
  run.SkipCount = firstAt - 1;
  return Outcome::Join;
}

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
  run.JoinsWord = false;
  run.DropsHyphen = false;
}

// The first rule that decides gives the outcome.
Outcome ApplyRules(ReflowRun& run) {
  for (const Rule rule : {SignatureBlock, HyphenatedLineEnd, SentenceEndWithNewIndent,
                          SeparatorLine, BlankLine, PrestringLine, AnyOtherLine}) {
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
  // (a word split at the line end was joined only where the break could go)
  if (run.JoinsWord) return Outcome::Join;
  return run.KeepThisBreak ? Outcome::Stay : Outcome::Join;
}

// The short-line test: with ShortLineOption "S" the break behind a short line stays. Compared in
// integers: (length + 2) < 0.8 * LongestLine.
void ShortLineTest(ReflowRun& run) {
  run.LineIsShort = 5 * (run.lineLength + 2) < 4 * run.LongestLine;
  run.KeptForShortLine = false;
  if (run.LineIsShort && run.store.KeepsBreakAfterShortLines()) {
    run.KeptForShortLine = !run.KeepNextBreak;
    run.KeepNextBreak = true;
  }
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
