// Running headers and footers: lines told apart by their shape, the line but its numbers, which
// go where the same shape comes three or more times in a row.
#include "pdf/pdfparts.h"
#include "text/charshash.h"

namespace sorvane {
namespace {

constexpr std::size_t LongestFurniture = 100;  // characters of a running header or footer
// Stands for a number in a line's shape: no character of any text.
constexpr char32_t NumberMark = 0x110000;

}  // namespace

void PdfCopyPass::Classify(std::size_t line, std::u32string_view content, bool afterFormFeed,
                           bool digits) {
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

bool PdfCopyPass::Anchored(const ShapeLine& occurrence) const {
  return occurrence.afterFormFeed || IsPageFurniture(occurrence.pageBefore) ||
         IsPageFurniture(occurrence.pageAfter);
}

}  // namespace sorvane
