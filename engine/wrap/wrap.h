// Wrapping: every line of a conversion's result that is wider than the width is broken at its
// blanks into lines no wider, counted in display cells, each continuation line beginning with
// the prefix of the line it continues (its leading blanks and tabs, its prestrings, and for a
// list item blanks under the bullet or number). Lines are only ever broken, never joined.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <utility>

#include "pipeline/keptlines.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace sorvane {

struct WrapSettings {
  std::size_t width = 72;  // in display cells
  Text prestring;          // repeated on continuation lines as it stands; empty: none
  // A line that is "-- " or "--" behind its prestrings and the lines after it at the same
  // depth, up to a line that holds nothing or only prestrings, stand as they are.
  bool keepsSignature = false;
  // A line that holds a TAB stands as it is (the columns of a layout made with tabs).
  bool keepsTabLines = false;
  // The bullets of nested lists that the browser layout writes ("◦", "▪") begin list items too.
  bool nestedBullets = false;
};

// The display cells `ch` takes at `column`: a TAB up to the next multiple of 8, other control
// characters none, any other character as the display width says.
std::size_t CellsAt(char32_t ch, std::size_t column);

// From where wrapping holds no more of a line than it must: a line's start is held only until
// its prefix is known, a word only until it is known where it goes; past this many characters
// either is decided as it stands.
struct WrapLimits {
  std::size_t heldChars = 4096;
  // With `keepsTabLines`, a line is held until its end or a TAB; one longer is wrapped.
  std::size_t heldLine = std::size_t{1} << 16;
};

// The wrapping as a pass: takes the result in pieces cut anywhere (CR LF or bare LF breaks) and
// hands on the wrapped lines, holding a line only until it is wrapped. The stage before it may
// tell it which lines stand as they are.
class WrapPass final : public TextSink, public KeptLines {
 public:
  WrapPass(WrapSettings settings, TextSink& next, WrapLimits limits = {});

  void Put(std::u32string_view piece) override;
  void Finish() override;
  void KeepLine(std::size_t line) override;

 private:
  // The pass (wrap.cpp).
  void EndLine(std::u32string_view lineBreak);
  void Replay(const Text& held);

  // The prefix of a line (prefix.cpp).
  void HeadChar(char32_t ch);
  void DecidePrefix(bool atEnd);

  // Breaking a line into pieces (breaking.cpp).
  void Feed(std::u32string_view text, bool lineChars);
  std::size_t TakeWords(std::u32string_view text, std::size_t at, bool lineChars);
  bool FillLine(std::u32string_view text, std::size_t& at, bool lineChars);
  void PutRun(std::u32string_view run);
  std::size_t TakePlacedWord(std::u32string_view text, std::size_t at);
  void NoteContent(std::size_t blanks, std::u32string_view text);
  std::size_t TakeVerbatim(std::u32string_view text, std::size_t at);
  std::size_t TakeHeld(std::u32string_view text, std::size_t at);
  void Char(char32_t ch);
  void LineChar(char32_t ch);
  void BodyChar(char32_t ch);
  void EndWord();
  void BreakBeforeWord();
  void Place();
  void Emit(std::u32string_view text);
  bool LineIsKept();

  WrapSettings settings_;
  WrapLimits limits_;
  PieceBuffer out_;

  // The line being read.
  std::size_t lineNumber_ = 0;
  bool pendingCr_ = false;
  bool holdingForTab_ = false;  // the line is held until its end or a TAB
  Text lineHeld_;
  bool verbatim_ = false;  // the rest of the line is handed on as it comes
  bool inHead_ = true;     // its prefix is not known yet
  Text head_;              // the start of the line while its prefix is not known
  Text continuation_;      // the break before a continuation line and what begins it
  std::size_t continuationCells_ = 0;
  std::size_t column_ = 0;  // cells on the output line so far
  bool lineHasWord_ = false;
  std::size_t gap_ = 0;      // blanks after the last word placed, not yet handed on
  Text word_;                // the word not yet placed
  std::size_t wordEnd_ = 0;  // the column after it, were it placed behind the gap
  bool wordPlaced_ = false;  // the word goes on where it stands: its rest follows it directly
  bool lastWide_ = false;    // the last character of the word that takes cells takes two

  // What the signature block needs of the line: its depth of prestrings, whether it begins with
  // them, its first characters behind them and whether it holds more than blanks there.
  std::size_t depth_ = 0;
  bool leadEmpty_ = true;
  Text content_;
  bool hasContent_ = false;
  bool inSignature_ = false;
  std::size_t signatureDepth_ = 0;

  // The lines still to come that stand as they are: runs of line numbers, first and last.
  std::deque<std::pair<std::size_t, std::size_t>> keptLines_;
};

// `text` wrapped whole.
Text WrapText(std::u32string_view text, const WrapSettings& settings);

}  // namespace sorvane
