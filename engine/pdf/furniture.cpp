// Running headers and footers: lines told apart by their shape, the line but its numbers, which
// go where the same shape comes three or more times in a row.
#include <cstring>

#include "pdf/pdfparts.h"
#include "text/charshash.h"

namespace sorvane {
namespace {

constexpr std::size_t LongestFurniture = 100;  // characters of a running header or footer
// Stands for a number in a line's shape: no character of any text.
constexpr char32_t NumberMark = 0x110000;

// The hash of a line's shape. Nearly every line has one, so it takes eight characters at a time
// in four lanes that the processor mixes side by side, and the characters' short tail as the
// hash of characters does.
std::uint64_t ShapeHash(std::u32string_view shape) {
  const auto two = [&shape](std::size_t k) {
    std::uint64_t both = 0;  // (two characters, read as one 64-bit number)
    std::memcpy(&both, shape.data() + k, sizeof both);
    return both;
  };
  const auto mix = [](std::uint64_t lane, std::uint64_t chars, std::uint64_t by) {
    lane = (lane ^ chars) * by;
    return lane ^ (lane >> 32);
  };
  constexpr std::uint64_t Mix = 0xff51afd7ed558ccd;
  constexpr std::uint64_t OtherMix = 0xc4ceb9fe1a85ec53;
  std::uint64_t one = 0x2545F4914F6CDD1D;
  std::uint64_t other = 0x632BE59BD9B4E019;
  std::uint64_t third = 0x8CB92BA72F3D8DD7;
  std::uint64_t fourth = 0x3C6EF372FE94F82B;
  std::size_t k = 0;
  for (; shape.size() - k >= 8; k += 8) {
    one = mix(one, two(k), Mix);
    other = mix(other, two(k + 2), OtherMix);
    third = mix(third, two(k + 4), Mix);
    fourth = mix(fourth, two(k + 6), OtherMix);
  }
  std::uint64_t hash = mix(CharsHash(shape.substr(k)), shape.size(), Mix);
  hash = mix(hash, one, Mix);
  hash = mix(hash, other, Mix);
  hash = mix(hash, third, Mix);
  hash = mix(hash, fourth, Mix);
  return hash;
}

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
  const std::uint64_t shape = ShapeHash(shapeText);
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
