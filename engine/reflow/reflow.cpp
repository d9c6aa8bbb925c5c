// The line reflow of a whole text, and the measure of a text's longest line that its
// short-line test compares with.
#include "reflow/reflow.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace sorvane {

void LongestLineMeasure::EndLine(std::size_t length) {
  longest_ = std::max(longest_, length + 2);
}

void LongestLineMeasure::Put(std::u32string_view piece) {
  const char32_t lineEnd = breaks_ == MeasuredBreaks::CrOnceConverted ? Cr : Lf;
  // The CRs in a row at the end of `count` characters from `at`, counting those the line held
  // before them when all of them are CRs.
  const auto crsAtEnd = [&](std::size_t at, std::size_t count) {
    std::size_t crs = 0;
    while (crs < count && piece[at + count - 1 - crs] == Cr) ++crs;
    return crs == count ? crsBefore_ + crs : crs;
  };
  std::size_t at = 0;
  for (std::size_t end = FindCharacter(piece, lineEnd, at); end != Text::npos;
       end = FindCharacter(piece, lineEnd, at)) {
    const std::size_t count = end - at;
    std::size_t crs = 0;
    if (breaks_ == MeasuredBreaks::AsTheyAre) crs = std::min<std::size_t>(crsAtEnd(at, count), 1);
    if (breaks_ == MeasuredBreaks::LfOnceConverted) crs = crsAtEnd(at, count);
    EndLine(line_ + count - crs);
    line_ = 0;
    crsBefore_ = 0;
    at = end + 1;
  }
  const std::size_t rest = piece.size() - at;
  crsBefore_ = crsAtEnd(at, rest);
  line_ += rest;
}

void LongestLineMeasure::Finish() {
  EndLine(line_);
  line_ = 0;
  crsBefore_ = 0;
}

std::size_t LongestLineMeasure::Longest() const {
  return std::max(longest_, line_ + 2);
}

std::size_t LongestLine(const Text& text) {
  LongestLineMeasure measure;
  measure.Put(text);
  return measure.Longest();
}

void Reflow(Text& text, const Store& store) {
  TextCollector result;
  result.text.reserve(text.size());  // the reflow never lengthens a text
  ReflowPass pass(store, LongestLine(text), result);
  FeedWhole(text, pass);
  text = std::move(result.text);
}

}  // namespace sorvane
