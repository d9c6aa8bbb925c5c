// One run of the line reflow: the values its rules read and set, and the step taken for each
// line. Shared by the rules, the prestring rules (prestrings.h) and the pass that feeds them.
#pragma once

#include <cstddef>

#include "program/store.h"
#include "reflow/reflowinput.h"
#include "reflow/reflowresult.h"
#include "reflow/words.h"
#include "text/letters.h"

namespace sorvane::reflow {

// The answer of a rule or test for the break in front of the line after.
enum class Outcome { Stay, Join, NoDecision };

// The longest half of a word split at a line end that the clean-up of a PDF copy looks up, and
// the characters the result keeps before its blanks so that the half before the break is there.
inline constexpr std::size_t LongestWordHalf = 64;
inline constexpr std::size_t WordTail = LongestWordHalf + 2;

// Stands for a position beyond the end of the text: it equals no character of any text.
inline constexpr char32_t NoChar = 0xFFFFFFFF;

// Everything one run of the reflow knows besides the text and the settings: its values, which
// can be saved and put back. The names of the values are those the rules use.
struct ReflowValues {
  bool firstStep = true;
  std::size_t lineStart = 0;   // position in the text of position 1 of the line after
  std::size_t lineLength = 0;  // characters of the line after, its break not counted
  // A rule read past the end of the text. Where the text goes on in a piece still to come, the
  // step is taken back and run again once that piece is there.
  mutable bool readPastText = false;
  // Only the start of the line after is there: `lineLength` counts what is there, and a rule
  // that would look beyond it reads past the text.
  bool lineIncomplete = false;

  // Measured at each step.
  std::size_t TrailBlanks = 0;
  std::size_t LeadBlanks = 0;
  char32_t LastChar = NoChar;  // NoChar when empty
  std::size_t SkipCount = 0;

  // Carried from step to step.
  std::size_t PrevLeadBlanks = 0;
  std::size_t BulletWidth = 0;
  bool KeepNextBreak = false;
  bool KeepThisBreak = false;
  bool LineIsShort = false;
  // The short-line test alone set KeepNextBreak: a word split at the line end is joined all the
  // same.
  bool KeptForShortLine = false;
  std::size_t LineNumber = 1;
  std::size_t LongestLine = 0;

  // Set by the prestring analysis for the line after; the last three carry from line to line.
  bool HasPrestring = false;
  std::size_t PrestringDepth = 0;
  std::size_t PrestringWidth = 0;
  std::size_t BlanksAfterPrestring = 0;
  bool QuoteStart = false;
  bool QuoteAfterShort = false;
  std::size_t PrevPrestringDepth = 0;
  std::size_t PrevBlanksAfterPrestring = 0;
  std::size_t UnquotedRun = 0;

  // A join of a word split at the line end: without the blank, and without the hyphen where
  // DropsHyphen says so.
  bool JoinsWord = false;
  bool DropsHyphen = false;
  // With wrapping: the lines from a signature line on, at its depth of prestrings, keep their
  // breaks.
  bool InSignature = false;
  std::size_t SignatureDepth = 0;
};

// One run of the reflow: its values, the text it reads, the result it writes, whose tail is
// the line before, and the settings. A stay writes the break it read and drops characters, a
// join puts one blank where the spaces at the end of the line before and the break stood.
struct ReflowRun : ReflowValues {
  ReflowRun(const ReflowInput& input, ReflowResult& output, const Store& settings,
            const WordTable* textWords)
      : text(input), result(output), store(settings), words(textWords) {}

  const ReflowInput& text;
  ReflowResult& result;
  const Store& store;  // the settings, read each time they are needed
  // The words of the whole text, for the clean-up of a PDF copy; none: not known.
  const WordTable* words;
  Letters letters;
};

// The character at `position` (counted from 1) of the line after; NoChar beyond the end of the
// text. A position may lie past the line's own end: it then reads the break and what follows.
char32_t CharAt(const ReflowRun& run, std::size_t position);

// Whether a break (CR LF, or a bare LF) begins at `position` of the line after.
bool BreakBeginsAt(const ReflowRun& run, std::size_t position);

// Whether ".", "!", "?" or ":" is `ch`.
bool IsSentenceEnd(char32_t ch);

// The first-character test: decides by the character behind the leading blanks and prestrings
// of the line after; may change SkipCount and sets BulletWidth.
Outcome FirstCharacterTest(ReflowRun& run);

// The step for the line after: the decision on the break in front of it, which writes nothing
// (the pass writes the break or the join and the line), and, once the whole line is written,
// what its length says for the next step.
Outcome DecideStep(ReflowRun& run);
void EndStep(ReflowRun& run);

}  // namespace sorvane::reflow
