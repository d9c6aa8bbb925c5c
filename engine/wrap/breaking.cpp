// Breaking a line into pieces no wider than the width. The words behind a line's prefix are
// placed one after another, each held only until it is known whether it still fits on the output
// line. A word that does not fit, behind another word on that line, begins a continuation line
// instead: the blanks before it go, and the continuation prefix stands in their place. Runs of
// printable ASCII characters and blanks are taken at once.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "text/displaywidth.h"
#include "wrap/wrapparts.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

// Tabs stop at every eighth cell.
constexpr std::size_t TabStop = 8;

}  // namespace

std::size_t CellsAt(char32_t ch, std::size_t column) {
  if (ch >= Blank && ch < 0x7F) return 1;
  if (ch == Tab) return TabStop - column % TabStop;
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
  return static_cast<std::size_t>(DisplayWidth(ch));
}

// The characters of `text` one at a time, and where a run of them can be taken at once, the
// run: whole words of printable ASCII characters with the blanks between them, the rest of a
// line that stands as it is, or a line held until its end or a TAB. Taken so, they give what
// they give one at a time. With `lineChars` all of `text` belongs to the line being read (a
// CR in it is a character of the line).
void WrapPass::Feed(std::u32string_view text, bool lineChars) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!pendingCr_ && !inHead_) {
      if (holdingForTab_) {
        at = TakeHeld(text, at);
      } else if (verbatim_) {
        at = TakeVerbatim(text, at);
      } else if (wordPlaced_) {
        at = TakePlacedWord(text, at);
      } else if (word_.empty()) {
        at = TakeWords(text, at, lineChars);
      }
    } else if (holdingForTab_) {
      at = TakeHeld(text, at);
    }
    if (at == text.size()) break;
    if (lineChars) {
      LineChar(text[at]);
    } else {
      Char(text[at]);
    }
    ++at;
  }
}

namespace {

bool IsPlainAscii(char32_t ch) {
  return ch > Blank && ch < 0x7F;
}

bool IsPlainOrBlank(char32_t ch) {
  return ch - Blank < 0x7F - Blank;
}

// Whether the PlainBlock characters from `chars` on are all blanks or printable ASCII; tested
// without a branch for each, so that a line is scanned in blocks.
constexpr std::size_t PlainBlock = 16;
bool IsPlainBlock(const char32_t* chars) {
  // (a character outside U+0020 to U+007E makes one of the two differences negative)
  std::uint32_t outside = 0;
  for (std::size_t i = 0; i < PlainBlock; ++i) {
    outside |= (chars[i] - std::uint32_t{Blank}) | (std::uint32_t{0x7E} - chars[i]);
  }
  return (outside >> 31) == 0;
}

}  // namespace

std::size_t WrapPass::TakeWords(std::u32string_view text, std::size_t at, bool lineChars) {
  const std::size_t n = text.size();
  while (at < n) {
    if (text[at] == Blank) {
      std::size_t end = at + 1;
      while (end < n && text[end] == Blank) ++end;
      gap_ += end - at;
      lastWide_ = false;
      at = end;
      continue;
    }
    if (!IsPlainAscii(text[at])) return at;
    if (FillLine(text, at, lineChars)) continue;
    std::size_t end = at + 1;
    while (end < n && IsPlainAscii(text[end])) ++end;
    // The word must be known to end here: at a blank, or at the line's break.
    if (end == n) return at;
    const char32_t next = text[end];
    const bool lineEnds =
        !lineChars && (next == Lf || (next == Cr && end + 1 < n && text[end + 1] == Lf));
    if (next != Blank && !lineEnds) return at;
    const std::size_t length = end - at;
    if (lineHasWord_ && column_ + gap_ + length > settings_.width) {
      BreakBeforeWord();
    }
    PutRun(text.substr(at, length));
    at = end;
    if (verbatim_) return at;
  }
  return at;
}

// The rest of an output line at once, where the text that reaches just past the width is
// printable ASCII and blanks: what fits goes on behind the blanks before it, and the line breaks
// at the last run of blanks in reach when a word follows it. Where another character comes
// first, what lies before it goes on: all of it before the line's break, else up to the blanks
// before the word that it may be part of. False when nothing could go on so; `at` moves on past
// what went on.
bool WrapPass::FillLine(std::u32string_view text, std::size_t& at, bool lineChars) {
  const std::size_t start = column_ + gap_;
  if (start >= settings_.width) return false;
  const std::size_t last = at + (settings_.width - start);  // the first place past the width
  // (first the run of blanks and printable ASCII characters, then its last blank in reach)
  const std::size_t limit = std::min(last + 1, text.size());
  std::size_t plainEnd = at;
  while (plainEnd + PlainBlock <= limit && IsPlainBlock(text.data() + plainEnd)) {
    plainEnd += PlainBlock;
  }
  while (plainEnd < limit && IsPlainOrBlank(text[plainEnd])) ++plainEnd;
  const std::size_t stop = plainEnd < limit ? plainEnd : Text::npos;
  std::size_t afterBlank = plainEnd;
  while (afterBlank > at && text[afterBlank - 1] != Blank) --afterBlank;
  const std::size_t lastBlank = afterBlank > at ? afterBlank - 1 : at;  // (at holds no blank)
  // (a window that the piece ends inside: what follows it decides)
  if (stop == Text::npos && last >= text.size()) return false;
  const bool lineEnds =
      stop != Text::npos && !lineChars &&
      (text[stop] == Lf || (text[stop] == Cr && stop + 1 < text.size() && text[stop + 1] == Lf));
  // What goes on: up to the line's break (its blanks at the end stay), or up to the last run
  // of blanks in reach.
  std::size_t end = stop;
  if (!lineEnds) {
    if (lastBlank == at) return false;
    end = lastBlank;
    while (text[end - 1] == Blank) --end;
  }
  PutRun(text.substr(at, end - at));
  at = end;
  if (stop != Text::npos) return true;
  std::size_t blanksEnd = lastBlank + 1;
  while (blanksEnd < text.size() && text[blanksEnd] == Blank) ++blanksEnd;
  // A word of printable ASCII follows the blanks and reaches past the width: the line breaks.
  if (blanksEnd == text.size() || !IsPlainAscii(text[blanksEnd]) || LineIsKept()) return true;
  Emit(continuation_);
  column_ = continuationCells_;
  lineHasWord_ = false;
  at = blanksEnd;
  return true;
}

// A run of printable ASCII characters and blanks goes on behind the blanks before it.
inline void WrapPass::PutRun(std::u32string_view run) {
  NoteContent(gap_, run);
  out_.append(gap_, Blank);
  out_.append(run);
  column_ += gap_ + run.size();
  gap_ = 0;
  lineHasWord_ = true;
  hasContent_ = true;
  lastWide_ = false;
}

// The rest of a word that stands where it was placed: its printable ASCII characters follow it.
std::size_t WrapPass::TakePlacedWord(std::u32string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsPlainAscii(text[end])) ++end;
  if (end == at) return at;
  NoteContent(0, text.substr(at, end - at));
  out_.append(text.substr(at, end - at));
  out_.HandOnWhenFull();
  column_ += end - at;
  hasContent_ = true;
  lastWide_ = false;
  return end;
}

// The first characters of the line behind its prestrings, which the signature block reads.
void WrapPass::NoteContent(std::size_t blanks, std::u32string_view text) {
  if (content_.size() >= 4) return;
  content_.append(std::min(blanks, 4 - content_.size()), Blank);
  content_.append(text.substr(0, 4 - content_.size()));
}

std::size_t WrapPass::TakeVerbatim(std::u32string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] != Cr && text[end] != Lf) {
    if (!IsLeadWhite(text[end])) hasContent_ = true;
    ++end;
  }
  NoteContent(0, text.substr(at, end - at));
  out_.append(text.substr(at, end - at));
  out_.HandOnWhenFull();
  return end;
}

std::size_t WrapPass::TakeHeld(std::u32string_view text, std::size_t at) {
  std::size_t end = at;
  const std::size_t room = limits_.heldLine - 1 - std::min(lineHeld_.size(), limits_.heldLine - 1);
  while (end < text.size() && end - at < room && text[end] != Cr && text[end] != Lf &&
         text[end] != Tab) {
    ++end;
  }
  lineHeld_.append(text.substr(at, end - at));
  return end;
}

// A CR belongs to the line break when an LF follows it; else it is a character of the line.
void WrapPass::Char(char32_t ch) {
  if (pendingCr_) {
    pendingCr_ = false;
    if (ch == Lf) {
      EndLine(CrLf());
      return;
    }
    LineChar(Cr);
  }
  if (ch == Cr) {
    pendingCr_ = true;
  } else if (ch == Lf) {
    EndLine(U"\n");
  } else {
    LineChar(ch);
  }
}

void WrapPass::LineChar(char32_t ch) {
  if (holdingForTab_) {
    if (ch == Tab) {
      holdingForTab_ = false;
      inHead_ = false;
      verbatim_ = true;
      Emit(lineHeld_);
      lineHeld_.clear();
      Emit(View(&ch, 1));
      return;
    }
    lineHeld_.push_back(ch);
    if (lineHeld_.size() >= limits_.heldLine) {
      holdingForTab_ = false;
      Replay(std::exchange(lineHeld_, Text()));
    }
    return;
  }
  if (inHead_) {
    HeadChar(ch);
  } else {
    BodyChar(ch);
  }
}

void WrapPass::BodyChar(char32_t ch) {
  if (!IsLeadWhite(ch)) hasContent_ = true;
  if (verbatim_) {
    NoteContent(0, View(&ch, 1));
    Emit(View(&ch, 1));
    return;
  }
  if (ch == Blank) {
    EndWord();
    wordPlaced_ = false;
    lastWide_ = false;
    ++gap_;
    return;
  }
  const std::size_t cells = CellsAt(ch, 0);
  // Between two wide characters a line may break.
  if (cells == 2 && lastWide_ && (wordPlaced_ || !word_.empty())) {
    EndWord();
    wordPlaced_ = false;
  }
  if (ch == Tab) {
    lastWide_ = false;
  } else if (cells != 0) {
    lastWide_ = cells == 2;
  }
  if (wordPlaced_) {
    NoteContent(0, View(&ch, 1));
    Emit(View(&ch, 1));
    column_ += CellsAt(ch, column_);
    return;
  }
  if (word_.empty()) wordEnd_ = column_ + gap_;
  word_.push_back(ch);
  wordEnd_ += CellsAt(ch, wordEnd_);
  if (wordEnd_ > settings_.width || word_.size() >= limits_.heldChars) {
    Place();
    wordPlaced_ = true;
  }
}

void WrapPass::EndWord() {
  if (!word_.empty()) Place();
}

// A word that reaches past the width behind another word begins a continuation line; where the
// line stands as it is, the rest of the line goes on as it comes instead.
inline void WrapPass::BreakBeforeWord() {
  if (LineIsKept()) {
    verbatim_ = true;
  } else {
    Emit(continuation_);
    column_ = continuationCells_;
    gap_ = 0;
  }
}

// The word held goes behind the blanks before it, or, where it would reach past the width
// behind another word, at the start of a continuation line.
void WrapPass::Place() {
  if (lineHasWord_ && wordEnd_ > settings_.width) {
    BreakBeforeWord();
  }
  NoteContent(gap_, word_);
  out_.append(gap_, Blank);
  column_ += gap_;
  gap_ = 0;
  Emit(word_);
  column_ = Advance(column_, word_);
  word_.clear();
  lineHasWord_ = true;
}

void WrapPass::Emit(std::u32string_view text) {
  out_.append(text);
  out_.HandOnWhenFull();
}

bool WrapPass::LineIsKept() {
  while (!keptLines_.empty() && keptLines_.front().second < lineNumber_) keptLines_.pop_front();
  return !keptLines_.empty() && keptLines_.front().first <= lineNumber_;
}

}  // namespace sorvane
