// The conversion of a file's text fed in pieces: what a first pass over the whole text decides
// for the passes after it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "linebreaks/linebreaks.h"
#include "pipeline/chain.h"
#include "pipeline/pieces.h"
#include "program/store.h"
#include "reflow/reflow.h"

namespace sorvane {

// A first pass over a file's text: how its line breaks are to be converted and, with
// `measureLines`, its longest line once they are (hex codes left as they are).
class InputSurvey final : public TextSink {
 public:
  explicit InputSurvey(bool measureLines);
  void Put(std::u32string_view piece) override;
  void Finish() override;
  // Takes the next piece as UTF-8 bytes, without measuring lines (see
  // LineBreakSurvey::PutBytes): no decoding is needed to learn about line breaks.
  void PutBytes(std::string_view bytes);

  // How the line breaks are converted; none when they are left as they are. A text without any
  // CR has LF breaks or none: every later pass reads a bare LF as a line break, so it is left as
  // it is, unless `beforeHexCodes`: a code such as "=D" right before a bare LF reads the break
  // as one of its digits, and so decodes as it does in the window only once the LF is a CR LF.
  std::optional<LineBreakForm> BreakConversion(bool beforeHexCodes) const;
  std::size_t LongestLine() const;

 private:
  bool measureLines_;
  LineBreakSurvey breaks_;
  bool sawCr_ = false;
  bool sawLf_ = false;
  LongestLineMeasure lfBreaks_{MeasuredBreaks::LfOnceConverted};
  LongestLineMeasure crBreaks_{MeasuredBreaks::CrOnceConverted};
};

// The plan of `store`'s conversion of a file's text: in the store's mode, with the line breaks
// converted as `survey` says. The caller adds what the reflow or the HTML scan needs.
ChainPlan FilePlan(const Store& store, const InputSurvey& survey);

// The longest line of a file's text once its line breaks are converted and its hex codes (with
// HexOption "X") decoded: `LongestLine` of the text the reflow will see.
class ConvertedLineMeasure final : public TextSink {
 public:
  ConvertedLineMeasure(const Store& store, const InputSurvey& survey);
  void Put(std::u32string_view piece) override { chain_.Put(piece); }
  void Finish() override { chain_.Finish(); }
  std::size_t LongestLine() const { return measure_.Longest(); }

 private:
  LongestLineMeasure measure_;
  PassChain chain_;
};

}  // namespace sorvane
