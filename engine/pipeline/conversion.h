// The conversion of a file's text fed in pieces: what a first pass over the whole text decides
// for the passes after it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "linebreaks/linebreaks.h"
#include "pdf/pdfcopy.h"
#include "pipeline/chain.h"
#include "pipeline/pieces.h"
#include "program/store.h"
#include "reflow/reflow.h"
#include "reflow/words.h"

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

// What the reflow must know of the whole text it reads before it begins: its longest line, and
// with the clean-up of a PDF copy its words. Hands nothing on.
class ReflowSurvey final : public TextSink {
 public:
  explicit ReflowSurvey(const Store& store) : collectsWords_(store.CleansPdfCopy()) {}
  void Put(std::u32string_view piece) override;
  void Finish() override;
  std::size_t LongestLine() const { return measure_.Longest(); }
  // The words; none where they are not collected.
  const WordTable* Words() const { return collectsWords_ ? &words_.Words() : nullptr; }

 private:
  bool collectsWords_;
  LongestLineMeasure measure_;
  WordCollector words_;
};

// The longest line of a file's text once its line breaks are converted, its hex codes (with
// HexOption "X") decoded and a PDF copy cleaned up (with PdfOption "F"): `LongestLine` of the
// text the reflow will see, and the words the clean-up of a PDF copy reads.
class ConvertedLineMeasure final : public TextSink {
 public:
  ConvertedLineMeasure(const Store& store, const InputSurvey& survey);
  void Put(std::u32string_view piece) override { chain_.Put(piece); }
  void Finish() override { chain_.Finish(); }
  std::size_t LongestLine() const { return survey_.LongestLine(); }
  const WordTable* Words() const { return survey_.Words(); }
  // What the clean-up of a PDF copy removed.
  const PdfCopyDecisions* PdfDecisions() const { return &pdfDecisions_; }

 private:
  ReflowSurvey survey_;
  PdfCopyDecisions pdfDecisions_;
  PassChain chain_;
};

}  // namespace sorvane
