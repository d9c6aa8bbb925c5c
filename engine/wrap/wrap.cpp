// Wrapping a line as it is handed on. A line's start is held until its prefix is known (the
// leading blanks and tabs, the prestrings, a list item's bullet or number and the blanks after
// it); the prefix goes on at once, and the words behind it are placed one after another, each
// held only until it is known whether it still fits on the output line. A word that does not
// fit, behind another word on that line, begins a continuation line instead: the blanks before
// it go, and the continuation prefix stands in their place.
#include "wrap/wrap.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/displaywidth.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

// Tabs stop at every eighth cell.
constexpr std::size_t TabStop = 8;
// What a wrapping pass collects before it hands it on.
constexpr std::size_t HandOnLength = 4096;
// A list item's number has at most this many digits.
constexpr std::size_t MostNumberDigits = 9;

bool IsLeadWhite(char32_t ch) {
  return ch == Blank || ch == Tab;
}

bool IsAsciiLetterOrDigit(char32_t ch, bool digit) {
  if (digit) return ch >= U'0' && ch <= U'9';
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

// The characters that begin a bulleted list item: "*", "-", "+", the middle dot, the bullet
// and "o".
bool IsBullet(char32_t ch) {
  return ch == U'*' || ch == U'-' || ch == U'+' || ch == U'\u00B7' || ch == U'\u2022' || ch == U'o';
}

// The column behind `text` put at `column`.
std::size_t Advance(std::size_t column, View text) {
  for (const char32_t ch : text) column += CellsAt(ch, column);
  return column;
}

// Where the prefix of a line ends (positions in the line): its leading blanks and tabs, the
// prestrings with the blanks behind each, and the list item's bullet or number with the blanks
// behind it.
struct ParsedPrefix {
  std::size_t leadEnd = 0;
  std::size_t quotedEnd = 0;
  std::size_t end = 0;
  std::size_t depth = 0;  // prestrings
};

// The end of a list item's marker that begins at `at`: a bullet, or digits or one letter
// followed by "." or ")". Nothing when there is none; `at` itself when the line's start so far
// ends before the marker would.
std::optional<std::size_t> MarkerEnd(View head, std::size_t at) {
  const char32_t first = head[at];
  if (IsBullet(first)) return at + 1;
  std::size_t end = at;
  if (IsAsciiLetterOrDigit(first, true)) {
    while (end < head.size() && IsAsciiLetterOrDigit(head[end], true) &&
           end - at <= MostNumberDigits) {
      ++end;
    }
    if (end - at > MostNumberDigits) return std::nullopt;
  } else if (IsAsciiLetterOrDigit(first, false)) {
    end = at + 1;
  } else {
    return std::nullopt;
  }
  if (end == head.size()) return at;
  if (head[end] != U'.' && head[end] != U')') return std::nullopt;
  return end + 1;
}

// The prefix of the line that begins with `head`; nothing while what follows `head` may still
// change it. At the line's end (`atEnd`) what there is decides.
std::optional<ParsedPrefix> ParsePrefix(View head, View prestring, bool atEnd) {
  const std::size_t n = head.size();
  ParsedPrefix parsed;
  std::size_t at = 0;
  while (at < n && IsLeadWhite(head[at])) ++at;
  parsed.leadEnd = at;
  while (!prestring.empty()) {
    const View rest = head.substr(at);
    if (rest.size() < prestring.size()) {
      if (!atEnd && prestring.substr(0, rest.size()) == rest) return std::nullopt;
      break;
    }
    if (rest.substr(0, prestring.size()) != prestring) break;
    at += prestring.size();
    ++parsed.depth;
    while (at < n && head[at] == Blank) ++at;
  }
  parsed.quotedEnd = at;
  parsed.end = at;
  if (at == n) return atEnd ? std::optional(parsed) : std::nullopt;
  const std::optional<std::size_t> marker = MarkerEnd(head, at);
  if (!marker) return parsed;
  if (*marker == at || *marker == n) return atEnd ? std::optional(parsed) : std::nullopt;
  if (!IsLeadWhite(head[*marker])) return parsed;
  std::size_t end = *marker;
  while (end < n && IsLeadWhite(head[end])) ++end;
  if (end == n && !atEnd) return std::nullopt;
  parsed.end = end;
  return parsed;
}

}  // namespace

std::size_t CellsAt(char32_t ch, std::size_t column) {
  if (ch == Tab) return TabStop - column % TabStop;
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
  return static_cast<std::size_t>(DisplayWidth(ch));
}

WrapPass::WrapPass(WrapSettings settings, TextSink& next, WrapLimits limits)
    : settings_(std::move(settings)), limits_(limits), out_(next, HandOnLength) {
  holdingForTab_ = settings_.keepsTabLines;
}

void WrapPass::Put(std::u32string_view piece) {
  for (const char32_t ch : piece) Char(ch);
  out_.HandOnWhenFull();
}

void WrapPass::Finish() {
  if (pendingCr_) {
    pendingCr_ = false;
    LineChar(Cr);
  }
  EndLine(View());
  out_.Finish();
}

void WrapPass::KeepLine(std::size_t line) {
  if (!keptLines_.empty() && line >= keptLines_.back().first &&
      line <= keptLines_.back().second + 1) {
    keptLines_.back().second = std::max(keptLines_.back().second, line);
    return;
  }
  keptLines_.emplace_back(line, line);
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

void WrapPass::Replay(const Text& held) {
  for (const char32_t ch : held) LineChar(ch);
}

void WrapPass::HeadChar(char32_t ch) {
  head_.push_back(ch);
  const bool full = head_.size() >= limits_.heldChars;
  if (!IsLeadWhite(ch) || full) DecidePrefix(full);
}

void WrapPass::DecidePrefix(bool atEnd) {
  const std::optional<ParsedPrefix> parsed = ParsePrefix(head_, settings_.prestring, atEnd);
  if (!parsed) return;
  inHead_ = false;
  const Text head = std::exchange(head_, Text());
  const View line(head);
  depth_ = parsed->depth;
  leadEmpty_ = parsed->leadEnd == 0;

  const View first = line.substr(0, parsed->end);
  Emit(first);
  column_ = Advance(0, first);
  // Under a list item's marker and the blanks after it, blanks as wide.
  continuation_.assign(line.substr(0, parsed->quotedEnd));
  const std::size_t quotedCells = Advance(0, continuation_);
  const View marker = line.substr(parsed->quotedEnd, parsed->end - parsed->quotedEnd);
  continuation_.append(Advance(quotedCells, marker) - quotedCells, Blank);
  continuationCells_ = Advance(0, continuation_);
  for (const char32_t ch : marker) {
    if (content_.size() < 4) content_.push_back(ch);
    if (!IsLeadWhite(ch)) hasContent_ = true;
  }

  verbatim_ =
      (settings_.keepsSignature && inSignature_ && depth_ == signatureDepth_) || LineIsKept();
  for (const char32_t ch : line.substr(parsed->end)) BodyChar(ch);
}

void WrapPass::BodyChar(char32_t ch) {
  if (content_.size() < 4) content_.push_back(ch);
  if (!IsLeadWhite(ch)) hasContent_ = true;
  if (verbatim_) {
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

// The word held goes behind the blanks before it, or, where it would reach past the width
// behind another word, at the start of a continuation line.
void WrapPass::Place() {
  if (lineHasWord_ && wordEnd_ > settings_.width) {
    if (LineIsKept()) {
      verbatim_ = true;
    } else {
      Emit(CrLf());
      Emit(continuation_);
      column_ = continuationCells_;
      gap_ = 0;
    }
  }
  out_.append(gap_, Blank);
  column_ += gap_;
  gap_ = 0;
  Emit(word_);
  column_ = Advance(column_, word_);
  word_.clear();
  lineHasWord_ = true;
}

void WrapPass::EndLine(std::u32string_view lineBreak) {
  if (holdingForTab_) {
    holdingForTab_ = false;
    Replay(std::exchange(lineHeld_, Text()));
  }
  if (inHead_) DecidePrefix(true);
  EndWord();
  // blanks at the end of a line stay
  out_.append(gap_, Blank);
  Emit(lineBreak);

  if (settings_.keepsSignature) {
    if (inSignature_ && (!hasContent_ || depth_ != signatureDepth_)) inSignature_ = false;
    if (leadEmpty_ && (content_ == U"-- " || content_ == U"--")) {
      inSignature_ = true;
      signatureDepth_ = depth_;
    }
  }

  ++lineNumber_;
  holdingForTab_ = settings_.keepsTabLines;
  verbatim_ = false;
  inHead_ = true;
  column_ = 0;
  lineHasWord_ = false;
  gap_ = 0;
  wordPlaced_ = false;
  lastWide_ = false;
  depth_ = 0;
  leadEmpty_ = true;
  content_.clear();
  hasContent_ = false;
}

void WrapPass::Emit(std::u32string_view text) {
  out_.append(text);
  out_.HandOnWhenFull();
}

bool WrapPass::LineIsKept() {
  while (!keptLines_.empty() && keptLines_.front().second < lineNumber_) keptLines_.pop_front();
  return !keptLines_.empty() && keptLines_.front().first <= lineNumber_;
}

Text WrapText(std::u32string_view text, const WrapSettings& settings) {
  TextCollector result;
  WrapPass pass(settings, result);
  FeedWhole(text, pass);
  return std::move(result.text);
}

}  // namespace sorvane
