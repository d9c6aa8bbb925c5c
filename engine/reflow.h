// The line reflow of TXT mode.
#pragma once

#include <cstddef>

#include "store.h"
#include "text.h"

namespace sorvane {

// Joins the lines inside paragraphs and keeps the breaks that carry structure, removing leading
// blanks and prestrings as the settings of `store` (and its Prestring) say. Linear in the
// length of the text. A bare LF counts as a break too.
void Reflow(Text& text, const Store& store);

// The greatest measured line length of `text`: characters of a line (CR and LF of its break not
// counted) plus 2. An empty text counts as one empty line.
std::size_t LongestLine(const Text& text);

// What follows is shared by the line reflow and the prestring rules (prestrings.h).
namespace reflow {

// The answer of a rule or test for the break in front of the line after.
enum class Outcome { Stay, Join, NoDecision };

// Stands for a position beyond the end of the text: it equals no character of any text.
inline constexpr char32_t NoChar = 0xFFFFFFFF;

// Everything one run of the reflow knows. The names of the values are those the rules use.
//
// The result is written over the text as the scan goes: `text[0, written)` is the result so
// far, its tail the line before; the lines still to be read follow, as they came in. The result
// never overtakes them: a stay writes back the break it read and drops characters, a join puts
// one blank where at least a break stood.
struct ReflowRun {
  ReflowRun(Text& target, const Store& settings) : text(target), store(settings) {}

  Text& text;
  const Store& store;  // the settings, read each time they are needed
  std::size_t written = 0;
  bool firstStep = true;
  std::size_t lineStart = 0;   // index in `text` of position 1 of the line after
  std::size_t lineLength = 0;  // characters of the line after, its break not counted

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

}  // namespace reflow
}  // namespace sorvane
