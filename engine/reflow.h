// The line reflow of TXT mode.
#pragma once

#include <cstddef>
#include <string_view>

#include "pieces.h"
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

// What follows is shared by the line reflow and the prestring rules (prestrings.h).
namespace reflow {

// The answer of a rule or test for the break in front of the line after.
enum class Outcome { Stay, Join, NoDecision };

// Stands for a position beyond the end of the text: it equals no character of any text.
inline constexpr char32_t NoChar = 0xFFFFFFFF;

// Everything one run of the reflow knows besides the text and the settings: its values, which
// can be saved and put back. The names of the values are those the rules use.
struct ReflowValues {
  std::size_t written = 0;
  // Characters of the result handed on and gone from the front of the text before `written`
  // began: `text[i]` is character `resultBase + i` of the result.
  std::size_t resultBase = 0;
  bool firstStep = true;
  std::size_t lineStart = 0;   // index in `text` of position 1 of the line after
  std::size_t lineLength = 0;  // characters of the line after, its break not counted
  // A rule read past the end of `text`. Where the text goes on in a piece still to come, the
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

// One run of the reflow: its values, the text and the settings.
//
// The result is written over the text as the scan goes: `text[0, written)` is the result so
// far, its tail the line before; the lines still to be read follow, as they came in. The result
// never overtakes them: a stay writes back the break it read and drops characters, a join puts
// one blank where at least a break stood.
struct ReflowRun : ReflowValues {
  ReflowRun(Text& target, const Store& settings) : text(target), store(settings) {}

  Text& text;
  const Store& store;  // the settings, read each time they are needed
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

// The reflow fed the text in pieces: it runs the step for a line once the line, its break and
// whatever the rules read after it are there, and hands on the result up to the spaces at its
// end and the two characters before them, which the next step may still change or read.
// `longestLine` is `LongestLine` of the whole text.
class ReflowPass final : public TextSink {
 public:
  // A line at least this long whose break has not come yet is written as it comes, once what
  // its step reads is there, so that a huge line needs no buffer of its size.
  static constexpr std::size_t DefaultLongLine = std::size_t{1} << 16;

  ReflowPass(const Store& store, std::size_t longestLine, TextSink& next,
             std::size_t longLine = DefaultLongLine);
  void Put(std::u32string_view piece) override;
  void Finish() override;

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
  void HandOn(std::size_t end);
  // A step needs more of the text: it is tried again once enough more has come.
  void WaitForMore();

  Text buffer_;  // the result not yet handed on, then the text still to be read
  reflow::ReflowRun run_;
  TextSink& next_;
  std::size_t breakStart_ = 0;  // where the break in front of the line after begins
  std::size_t handedOn_ = 0;    // the result before this is handed on
  std::size_t searched_ = 0;    // no LF of the line after lies before this
  const std::size_t longLine_;
  bool lineOpen_ = false;  // the line after is decided and written up to `openFrom_`
  std::size_t openFrom_ = 0;
  std::size_t openLength_ = 0;  // its characters so far
  std::size_t retryAt_ = 0;     // no step is tried before the buffer holds this much
};

}  // namespace sorvane
