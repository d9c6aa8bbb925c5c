// The line reflow of TXT mode.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "pipeline/pieces.h"
#include "program/store.h"
#include "text/heldchars.h"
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

// What follows is shared by the line reflow and the prestring rules (prestrings.h).
namespace reflow {

// The answer of a rule or test for the break in front of the line after.
enum class Outcome { Stay, Join, NoDecision };

// Stands for a position beyond the end of the text: it equals no character of any text.
inline constexpr char32_t NoChar = 0xFFFFFFFF;

// The text a run reads: what has come of it and is not yet behind the line after. Positions
// count from the start of the whole text. A long run of one white character (blank or tab) is
// held as a count, so that a line of millions of them needs no buffer of their size.
class ReflowInput {
 public:
  ReflowInput(std::size_t longRun, std::size_t manyChars) : longRun_(longRun), chars_(manyChars) {}

  // The position just past what has come.
  std::size_t End() const { return end_; }
  // Whether what has come ends in the run held as a count.
  bool EndsInRun() const { return runAt_ != Text::npos && runAt_ + runCount_ == End(); }
  // The character at `position`, which lies before End() and not before what was let go.
  char32_t operator[](std::size_t position) const {
    if (position < runAt_) return chars_[position - base_];
    if (position < runAt_ + runCount_) return runChar_;
    return chars_[position - base_ - runCount_];
  }
  void Append(std::u32string_view piece);
  // The first `ch` at or after `from`, or npos.
  std::size_t Find(char32_t ch, std::size_t from) const;
  // What lies before `position` is read and written: it may go.
  void LetGoBefore(std::size_t position);
  // A step waits for more: what is held, if there is much of it, is held compactly.
  void Compact() { chars_.Compact(); }

 private:
  friend class ReflowResult;

  // Where in chars_ the characters from `from` on lie, and how many of them, up to `count` and
  // to the run (or the end); `from` lies outside the run.
  struct Stretch {
    std::size_t index;
    std::size_t length;
  };
  Stretch StretchFrom(std::size_t from, std::size_t count) const;

  const std::size_t longRun_;  // a run of this many is held as a count
  std::size_t end_ = 0;
  HeldChars chars_;  // what came, but the run held as a count
  // The position of chars_[0], less runCount_ where the run lies before it.
  std::size_t base_ = 0;
  // The run held as a count: at most one at a time; runAt_ is npos while there is none.
  std::size_t runAt_ = Text::npos;
  std::size_t runCount_ = 0;
  char32_t runChar_ = 0;
  // The same white character at the end of chars_, this many times in a row.
  std::size_t tailCount_ = 0;
};

// The result of a run not yet handed on: the characters that the next steps may still change
// (the blanks at its end, which a join removes) or read (the two characters before them), and
// whatever was written after them in the same step. A long run of blanks at its end is held as
// a count.
class ReflowResult {
 public:
  ReflowResult(TextSink& next, std::size_t longRun) : next_(next), longRun_(longRun) {}

  // Characters of the result so far, those handed on included.
  std::size_t Size() const { return handedOn_ + chars_.size() + heldBlanks_; }
  // The character `back` places before the end (0: the last one); the blanks at the end and
  // the two characters before them are always there.
  char32_t FromEnd(std::size_t back) const {
    if (back < heldBlanks_) return Blank;
    return chars_[chars_.size() - 1 - (back - heldBlanks_)];
  }
  // The blanks at the end.
  std::size_t TrailingBlanks() const { return heldBlanks_ + tailBlanks_; }
  void Append(char32_t ch);
  void Append(std::u32string_view chars);
  // Appends `count` characters [from, from + count) of `input`.
  void AppendFrom(const ReflowInput& input, std::size_t from, std::size_t count);
  // Removes `count` of the blanks at the end.
  void RemoveBlanks(std::size_t count);
  // Hands on all but the blanks at the end and the two characters before them.
  void HandOn();
  // Hands on the rest: the text has ended.
  void HandOnAll();

 private:
  void AppendRun(char32_t ch, std::size_t count);
  // Blanks held as a count are followed by something else: they go on, but for the two the
  // next step may read.
  void LetHeldBlanksGo();
  void HandOnFront(std::size_t count);

  TextSink& next_;
  const std::size_t longRun_;  // blanks at the end, this many in a row, are held as a count
  std::size_t handedOn_ = 0;
  Text chars_;
  std::size_t tailBlanks_ = 0;  // the blanks at the end of chars_
  std::size_t heldBlanks_ = 0;  // blanks after chars_, held as a count
};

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

// One run of the reflow: its values, the text it reads, the result it writes, whose tail is
// the line before, and the settings. A stay writes the break it read and drops characters, a
// join puts one blank where the spaces at the end of the line before and the break stood.
struct ReflowRun : ReflowValues {
  ReflowRun(const ReflowInput& input, ReflowResult& output, const Store& settings)
      : text(input), result(output), store(settings) {}

  const ReflowInput& text;
  ReflowResult& result;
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

// From where the reflow fed in pieces holds what it has to hold otherwise than as it came.
struct ReflowLimits {
  // A line at least this long whose break has not come yet is written as it comes, once what
  // its step reads is there, so that a huge line needs no buffer of its size.
  std::size_t longLine = std::size_t{1} << 16;
  // A run of one white character this long is held as a count, in the text still to be read and
  // (blanks) at the end of the result.
  std::size_t longRun = 4096;
  // The text still to be read, once this long while a step waits for more and all below 256, is
  // held a byte a character.
  std::size_t manyChars = std::size_t{1} << 20;
};

// The reflow fed the text in pieces: it runs the step for a line once the line, its break and
// whatever the rules read after it are there, and hands on the result up to the spaces at its
// end and the two characters before them, which the next step may still change or read.
// `longestLine` is `LongestLine` of the whole text.
class ReflowPass final : public TextSink {
 public:
  ReflowPass(const Store& store, std::size_t longestLine, TextSink& next, ReflowLimits limits = {});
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
  // A step needs more of the text: it is tried again once enough more has come. A long line
  // it waits on is held compactly meanwhile.
  void WaitForMore();

  reflow::ReflowInput input_;
  reflow::ReflowResult result_;
  reflow::ReflowRun run_;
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

}  // namespace sorvane
