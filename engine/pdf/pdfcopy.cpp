// The clean-up of text copied from a PDF.
#include "pdf/pdfcopy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "text/ascii.h"
#include "text/charshash.h"

namespace sorvane {
namespace {

constexpr char32_t FormFeed = 0x0C;
constexpr std::size_t LongestFurniture = 100;  // characters of a running header or footer
constexpr std::size_t HandOnLength = 4096;
// Stands for a number in a line's shape: no character of any text.
constexpr char32_t NumberMark = 0x110000;
// A number too long to be a page's: counted as this.
constexpr std::uint64_t LargestNumber = 999999999999;

constexpr bool IsDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

std::u32string_view Trimmed(std::u32string_view text) {
  while (!text.empty() && (text.front() == Blank || text.front() == Tab)) text.remove_prefix(1);
  while (!text.empty() && (text.back() == Blank || text.back() == Tab)) text.remove_suffix(1);
  return text;
}

// The digits at the start of `text`, read off: their value, or none.
bool ReadDigits(std::u32string_view& text, std::uint64_t& value) {
  std::size_t count = 0;
  value = 0;
  while (count < text.size() && IsDigit(text[count])) {
    if (value < LargestNumber) value = value * 10 + (text[count] - U'0');
    ++count;
  }
  text.remove_prefix(count);
  return count > 0;
}

int RomanDigit(char32_t ch) {
  switch (AsciiLower(ch)) {
    case U'i':
      return 1;
    case U'v':
      return 5;
    case U'x':
      return 10;
    case U'l':
      return 50;
    case U'c':
      return 100;
    case U'd':
      return 500;
    case U'm':
      return 1000;
    default:
      return 0;
  }
}

// `value` as a Roman numeral in small letters.
Text RomanNumeral(std::uint64_t value) {
  static constexpr struct {
    std::uint64_t value;
    std::u32string_view letters;
  } parts[] = {{1000, U"m"}, {900, U"cm"}, {500, U"d"}, {400, U"cd"}, {100, U"c"},
               {90, U"xc"},  {50, U"l"},   {40, U"xl"}, {10, U"x"},   {9, U"ix"},
               {5, U"v"},    {4, U"iv"},   {1, U"i"}};
  Text numeral;
  for (const auto& part : parts) {
    while (value >= part.value) {
      numeral.append(part.letters);
      value -= part.value;
    }
  }
  return numeral;
}

// A Roman numeral at the start of `text`, all in small or all in capital letters, read off.
bool ReadRoman(std::u32string_view& text, std::uint64_t& value) {
  std::size_t count = 0;
  while (count < text.size() && RomanDigit(text[count]) > 0) ++count;
  // (a word that merely begins with such letters is none)
  if (count == 0 || (count < text.size() && text[count] != Blank && text[count] != Tab &&
                     text[count] != U'-' && text[count] != U'\u2013' && text[count] != U'/')) {
    return false;
  }
  const std::u32string_view numeral = text.substr(0, count);
  bool small = true;
  bool capital = true;
  value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    small = small && numeral[k] >= U'a';
    capital = capital && numeral[k] < U'a';
    const int digit = RomanDigit(numeral[k]);
    const int after = k + 1 < count ? RomanDigit(numeral[k + 1]) : 0;
    value = digit < after ? value - static_cast<std::uint64_t>(digit)
                          : value + static_cast<std::uint64_t>(digit);
  }
  if (!small && !capital) return false;
  if (value == 0 || value >= 4000) return false;
  Text lowered;
  for (const char32_t ch : numeral) lowered.push_back(AsciiLower(ch));
  if (lowered != RomanNumeral(value)) return false;
  text.remove_prefix(count);
  return true;
}

bool ReadWord(std::u32string_view& text, std::u32string_view lowerWord) {
  if (text.size() < lowerWord.size()) return false;
  for (std::size_t k = 0; k < lowerWord.size(); ++k) {
    if (AsciiLower(text[k]) != lowerWord[k]) return false;
  }
  text.remove_prefix(lowerWord.size());
  return true;
}

void SkipBlanks(std::u32string_view& text) {
  while (!text.empty() && (text.front() == Blank || text.front() == Tab)) text.remove_prefix(1);
}

enum class PageNumber { None, Arabic, Roman };

// Whether `line` (trimmed) holds only a page number: "12", "- 12 -", "Page 12", "12 / 40",
// "Page 12 of 40", or a Roman numeral in any of these forms.
PageNumber ReadPageNumber(std::u32string_view line, std::uint64_t& value) {
  const bool dashes = line.size() >= 3 && (line.front() == U'-' || line.front() == U'\u2013') &&
                      line.back() == line.front();
  if (dashes) line = Trimmed(line.substr(1, line.size() - 2));
  if (ReadWord(line, U"page")) {
    if (line.empty() || (line.front() != Blank && line.front() != Tab)) return PageNumber::None;
    SkipBlanks(line);
  }
  PageNumber kind = PageNumber::Arabic;
  if (!ReadDigits(line, value)) {
    if (!ReadRoman(line, value)) return PageNumber::None;
    kind = PageNumber::Roman;
  }
  SkipBlanks(line);
  if (line.empty()) return kind;
  if (!ReadWord(line, U"/") && !ReadWord(line, U"of")) return PageNumber::None;
  SkipBlanks(line);
  std::uint64_t pages = 0;
  if (!(kind == PageNumber::Arabic ? ReadDigits(line, pages) : ReadRoman(line, pages))) {
    return PageNumber::None;
  }
  return line.empty() ? kind : PageNumber::None;
}

constexpr bool IsLigature(char32_t ch) {
  return ch - U'\uFB00' <= U'\uFB06' - U'\uFB00';
}

// Appends `text` to `to`, each ligature as its letters.
void AppendWithLetters(Text& to, std::u32string_view text) {
  // (a loop the compiler can widen: ligatures are rare)
  bool any = false;
  for (const char32_t ch : text) any |= IsLigature(ch);
  if (!any) {
    to.append(text);
    return;
  }
  for (const char32_t ch : text) {
    if (IsLigature(ch)) {
      to.append(LigatureLetters(ch));
    } else {
      to.push_back(ch);
    }
  }
}

}  // namespace

std::u32string_view LigatureLetters(char32_t ch) {
  switch (ch) {
    case U'\uFB00':
      return U"ff";
    case U'\uFB01':
      return U"fi";
    case U'\uFB02':
      return U"fl";
    case U'\uFB03':
      return U"ffi";
    case U'\uFB04':
      return U"ffl";
    case U'\uFB05':
      return U"\u017Ft";
    case U'\uFB06':
      return U"st";
    default:
      return U"";
  }
}

PdfCopyPass::PdfCopyPass(TextSink& next, PdfCopyLimits limits)
    : out_(next, HandOnLength), limits_(limits), shapes_(limits.shapes) {}

void PdfCopyPass::Put(std::u32string_view piece) {
  while (!piece.empty()) {
    // A line at a time, up to its LF or the end of the piece.
    const std::size_t lf = FindCharacter(piece, Lf, 0);
    const std::size_t length = lf == Text::npos ? piece.size() : lf + 1;
    const std::u32string_view segment = piece.substr(0, length);
    piece.remove_prefix(length);
    if (lineOpen_) {
      GoOnWithOpenLine(segment);
      continue;
    }
    AppendWithLetters(line_, segment);
    if (lf != Text::npos) {
      TakeLine();
    } else if (line_.size() > limits_.windowChars) {
      HandOnOpenLine();
    }
  }
  out_.HandOnWhenFull();
}

void PdfCopyPass::GoOnWithOpenLine(std::u32string_view segment) {
  for (const char32_t ch : segment) {
    if (ch == FormFeed) {
      formFeedNext_ = true;
      continue;
    }
    const std::u32string_view letters = LigatureLetters(ch);
    if (letters.empty()) {
      out_.push_back(ch);
    } else {
      out_.append(letters);
    }
  }
  if (!segment.empty() && segment.back() == Lf) {
    lineOpen_ = false;
    lastPageNumber_ = Text::npos;
  }
}

void PdfCopyPass::Finish() {
  if (!line_.empty()) TakeLine();
  if (pending_) Occurs(pendingShape_);
  pending_ = false;
  Release(0);
  out_.Finish();
}

void PdfCopyPass::HandOnOpenLine() {
  // A line this long is no page furniture: what is held is decided, and the line goes on as it
  // comes.
  if (pending_) Occurs(pendingShape_);
  pending_ = false;
  Release(0);
  std::size_t kept = 0;
  for (const char32_t ch : line_) {
    if (ch == FormFeed) {
      formFeedNext_ = true;
    } else {
      line_[kept++] = ch;
    }
  }
  line_.resize(kept);
  out_.append(line_);
  line_.clear();
  lineOpen_ = true;
}

void PdfCopyPass::TakeLine() {
  // The break: an LF, with a CR before it.
  std::size_t contentEnd = line_.size();
  if (contentEnd > 0 && line_[contentEnd - 1] == Lf) --contentEnd;
  if (contentEnd > 0 && line_[contentEnd - 1] == Cr) --contentEnd;
  bool afterFormFeed = formFeedNext_;
  formFeedNext_ = false;
  bool formFeed = false;
  if (FindCharacter(std::u32string_view(line_).substr(0, contentEnd), FormFeed, 0) != Text::npos) {
    formFeed = true;
    bool before = true;  // no other character but white space before it
    std::size_t kept = 0;
    for (std::size_t k = 0; k < line_.size(); ++k) {
      const char32_t ch = line_[k];
      if (ch == FormFeed) {
        if (before) afterFormFeed = true;
        if (!before) formFeedNext_ = true;
        continue;
      }
      if (k < contentEnd && ch != Blank && ch != Tab) before = false;
      line_[kept++] = ch;
    }
    contentEnd -= line_.size() - kept;
    line_.resize(kept);
  }
  const std::u32string_view content = std::u32string_view(line_).substr(0, contentEnd);
  if (formFeed && Trimmed(content).empty()) {
    // A page break alone on its line goes with its line.
    line_.clear();
    formFeedNext_ = true;
    return;
  }
  const std::size_t line = lines_++;
  heldChars_ += line_.size();
  held_.push_back(line_);
  Classify(line, std::u32string_view(held_.back().text).substr(0, contentEnd), afterFormFeed);
  line_.clear();
  Release(limits_.windowLines);
}

void PdfCopyPass::Classify(std::size_t line, std::u32string_view content, bool afterFormFeed) {
  const std::u32string_view trimmed = Trimmed(content);
  if (trimmed.empty()) return;  // (blank lines stand between, they count for nothing)
  std::uint64_t number = 0;
  const PageNumber page = ReadPageNumber(trimmed, number);
  if (page != PageNumber::None) {
    if (pending_) {
      pendingShape_.pageAfter = line;
      Occurs(pendingShape_);
      pending_ = false;
    }
    GrowRun(page == PageNumber::Arabic ? arabic_ : roman_, line, number);
    lastPageNumber_ = line;
    return;
  }
  if (pending_) Occurs(pendingShape_);
  pending_ = false;
  const std::size_t pageBefore = lastPageNumber_;
  lastPageNumber_ = Text::npos;
  if (content.size() > LongestFurniture) return;
  // The shape: the line but its numbers, each of which stands as one mark. (Only a line with a
  // number needs its words counted.)
  bool hasNumber = false;
  std::size_t words = 0;
  std::uint64_t last = 0;
  std::u32string_view shapeText = trimmed;
  bool digits = false;
  for (const char32_t ch : trimmed) digits |= IsDigit(ch);
  if (digits) {
    hasNumber = true;
    shape_.clear();
    bool inWord = false;
    for (std::size_t k = 0; k < trimmed.size();) {
      if (IsDigit(trimmed[k])) {
        std::u32string_view rest = trimmed.substr(k);
        ReadDigits(rest, last);
        k = trimmed.size() - rest.size();
        shape_.push_back(NumberMark);
        inWord = false;
        continue;
      }
      const bool letter = letters_.IsLetter(trimmed[k]);
      if (letter && !inWord) ++words;
      inWord = letter;
      shape_.push_back(trimmed[k]);
      ++k;
    }
    shapeText = shape_;
  }
  const std::uint64_t shape = CharsHash(shapeText);
  pendingShape_ =
      ShapeLine{line, shape, hasNumber && words >= 2, last, afterFormFeed, pageBefore, Text::npos};
  pending_ = true;
}

void PdfCopyPass::GrowRun(Run& run, std::size_t line, std::uint64_t number) {
  run.length = run.started && number > run.last ? run.length + 1 : 1;
  run.started = true;
  run.last = number;
  if (run.length <= 2) run.members[run.length - 1] = line;
  if (run.length == 3) {
    Mark(run.members[0]);
    Mark(run.members[1]);
  }
  if (run.length >= 3) Mark(line);
}

void PdfCopyPass::Occurs(const ShapeLine& occurrence) {
  Shape& shape = shapes_.Find(occurrence.shape);
  if (occurrence.numbered) GrowRun(shape.growing, occurrence.line, occurrence.last);
  if (shape.length == 0) {
    shape.length = 1;
    shape.members[0] = occurrence.line;
  } else if (shape.length == 1 || Anchored(shape.previous)) {
    // (the occurrence before is now one between the first and this one)
    ++shape.length;
    if (shape.length == 2) shape.members[1] = occurrence.line;
    if (shape.length == 3) {
      Mark(shape.members[0]);
      Mark(shape.members[1]);
    }
    if (shape.length >= 3) Mark(occurrence.line);
  } else {
    // The occurrence before is not anchored: a new run begins with it.
    shape.length = 2;
    shape.members[0] = shape.previous.line;
    shape.members[1] = occurrence.line;
  }
  shape.previous = occurrence;
}

bool PdfCopyPass::IsPageFurniture(std::size_t line) const {
  if (line == Text::npos) return false;
  if (line >= firstHeld_ && line - firstHeld_ < held_.size() && held_[line - firstHeld_].removed) {
    return true;
  }
  // (a run of two may still come to three)
  for (const Run* run : {&arabic_, &roman_}) {
    if (run->length == 2 && (run->members[0] == line || run->members[1] == line)) return true;
  }
  return false;
}

bool PdfCopyPass::Anchored(const ShapeLine& occurrence) const {
  return occurrence.afterFormFeed || IsPageFurniture(occurrence.pageBefore) ||
         IsPageFurniture(occurrence.pageAfter);
}

void PdfCopyPass::Mark(std::size_t line) {
  if (line >= firstHeld_ && line - firstHeld_ < held_.size())
    held_[line - firstHeld_].removed = true;
}

void PdfCopyPass::Release(std::size_t keep) {
  while (!held_.empty() && (held_.size() > keep || heldChars_ > limits_.windowChars)) {
    // A line that leaves waits no longer for the line after it.
    if (pending_ && pendingShape_.line == firstHeld_) {
      Occurs(pendingShape_);
      pending_ = false;
    }
    HeldLine& front = held_.front();
    if (!front.removed) out_.append(front.text);
    heldChars_ -= front.text.size();
    held_.pop_front();
    ++firstHeld_;
    out_.HandOnWhenFull();
  }
}

}  // namespace sorvane
