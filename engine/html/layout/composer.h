// Lines of laid-out text: inline text with its white space collapsed (or kept, in preformatted
// text), line breaks and blank lines asked for by blocks, and the prefixes that quotes, lists
// and definitions put at the start of each line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace sorvane {

// Where finished lines go: a line begins (with a line break before it, unless it is the first)
// and its text is added in parts.
class LineTarget {
 public:
  LineTarget() = default;
  LineTarget(const LineTarget&) = delete;
  LineTarget& operator=(const LineTarget&) = delete;
  virtual ~LineTarget() = default;

  virtual void StartLine() = 0;
  virtual void Add(std::u32string_view text) = 0;
  // The line begun is to stand as it is: a later stage must not wrap it.
  virtual void KeepLine() {}
};

// Whether a stage after the layout may wrap a line, or must leave it as it stands.
enum class LineUse { Flows, StandsAsItIs };

// Quotes and lists nest this deep; deeper ones indent no further.
inline constexpr int MaxNesting = 32;

class Composer {
 public:
  explicit Composer(LineTarget& target);

  // Inline text whose runs of white space are each one blank; no line begins or ends with one.
  void Words(std::u32string_view text);
  // Preformatted text: every character kept, each line break (CR LF, LF or CR) a line of its
  // own. `DropNextBreak` drops a line break that comes first.
  void Kept(std::u32string_view text);
  void DropNextBreak() { dropBreak_ = true; }
  // Text put right after what stands on the line, with no blank before it.
  void Attach(std::u32string_view text);
  // A line laid out elsewhere (a table's), on a line of its own.
  void WholeLine(std::u32string_view line, LineUse use = LineUse::Flows);

  // The line that was written goes on: what comes next is put on it.
  void GoOnWithLine() {
    if (lineOpen_) pending_ = 0;
  }
  // What follows starts on a new line (1) or after a blank line (2).
  void Want(int breaks);
  // A line break where it stands: twice gives a blank line, never more than one.
  void LineBreak();

  void PushQuote();
  void PushList();
  void PushItem(std::u32string_view marker);
  void PushIndent();  // a definition, four blanks in
  void PopFrame();
  std::size_t Frames() const { return frames_.size(); }

  // Lines another composer writes through this one (see HeldLines): a line begins, its text.
  void ForeignLine() { pending_ = std::max(pending_, 1); }
  void ForeignText(std::u32string_view text);

  // Ends the last line; what was asked for after it is dropped.
  void Finish();

  // Whether a blank line was made, and whether anything was written at all.
  bool MadeBlankLine() const { return blankLines_ > 0; }
  bool Wrote() const { return wrote_; }

 private:
  enum class Kind { Root, Quote, List, Item, Indent };
  struct Frame {
    Kind kind = Kind::Root;
    Text base;      // what begins each line inside it
    Text first;     // an item's first line: its marker in place of blanks
    Text listBase;  // an item's list's base, from which a list inside it is indented
    bool markerPending = false;
    int lists = 0;
    int quotes = 0;
    int indents = 0;
  };

  void OpenLine();
  void EndLine();
  void Content(std::u32string_view text);
  void Run(std::u32string_view run);
  Frame Inner(Kind kind);
  void FlushMarker();
  void PreBreak();
  void StandsAsItIs();

  LineTarget& target_;
  std::vector<Frame> frames_;
  bool wrote_ = false;           // a line has been begun
  bool lineOpen_ = false;        // the last line begun has not ended
  bool lineHasContent_ = false;  // and holds more than its prefix
  bool prefixHeld_ = false;      // whose prefix waits for the line's content
  Text held_;                    // that prefix
  Text lastBase_;                // the base of the last line begun
  int pending_ = 0;              // line breaks asked for before the next content
  bool spacePending_ = false;    // white space came after content on the line
  bool absorbing_ = false;       // an item has just begun: blocks start on its marker's line
  bool dropBreak_ = false;
  bool keptMarked_ = false;  // the line begun was told to stand as it is
  bool lastCr_ = false;      // preformatted text ended in a CR (a LF after it is the same break)
  int blankLines_ = 0;
};

}  // namespace sorvane
