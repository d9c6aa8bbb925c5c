// The chain of passes a conversion runs, built in the order the text flows through them:
//
//   line breaks → [whole mails (TXT)] → hex codes → PDF copy clean-up (TXT) → reflow (TXT) |
//   HTML scan (HTML) → wrapping (with WrapOption "W")
//
// Every conversion builds its chain with ConversionChain: the window's on a whole text, the
// batch's on a file read in pieces, the measure of the lines the reflow will read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "html/charnames.h"
#include "linebreaks/linebreaks.h"
#include "pipeline/pieces.h"
#include "program/store.h"
#include "reflow/words.h"

namespace sorvane {

class PdfCopyDecisions;

// Passes in a row: each hands its result to the next, the last to the sink the chain was built
// for. A chain of no passes hands the text straight to that sink.
class PassChain final : public TextSink {
 public:
  // Builds one pass, for the sink it hands its result to.
  using Stage = std::function<std::unique_ptr<TextSink>(TextSink& next)>;

  // `stages` in the order the text flows through them; the result goes to `out`.
  PassChain(const std::vector<Stage>& stages, TextSink& out);

  void Put(std::u32string_view piece) override { first_->Put(piece); }
  void Finish() override { first_->Finish(); }
  void FinishWith(std::u32string_view piece) override { first_->FinishWith(piece); }

 private:
  std::vector<std::unique_ptr<TextSink>> passes_;
  TextSink* first_;  // the pass the text comes to first, or the chain's sink
};

// Which conversion a chain runs: the hex codes' variant and the stage after them.
enum class ConversionMode { Txt, Html };

// How far a chain goes.
enum class ChainEnd {
  Converted,     // through the reflow or the HTML scan: the conversion's result
  BeforeReflow,  // up to the text the reflow reads, to measure its lines beforehand
};

// What a chain's passes need to know besides the settings.
struct ChainPlan {
  ConversionMode mode = ConversionMode::Txt;
  ChainEnd end = ChainEnd::Converted;
  // How the text's line breaks are converted; none: they are left as they are.
  std::optional<LineBreakForm> lineBreaks = std::nullopt;
  // `LongestLine` of the text the reflow reads (a chain that ends BeforeReflow measures it).
  std::size_t longestLine = 0;
  // The words of the text the reflow reads (a chain that ends BeforeReflow collects them), for
  // the clean-up of a PDF copy; none: not known.
  const WordTable* words = nullptr;
  // The lines the clean-up of a PDF copy removes: kept here by a chain that ends BeforeReflow,
  // and read here, once usable, by a chain that converts the same text, which then need not
  // decide again.
  PdfCopyDecisions* pdfDecisionsOut = nullptr;
  const PdfCopyDecisions* pdfDecisions = nullptr;
  // The character names the HTML scan reads; needed in HTML mode only.
  const CharacterNameTable* names = nullptr;
};

// The chain of a conversion with the settings of `store` (the prestring, the hex-code, reflow
// and tag options), as `plan` says; its result goes to `out`. A stage that would change nothing
// is left out: the hex codes without HexOption "X", the line breaks without a form.
PassChain ConversionChain(const Store& store, const ChainPlan& plan, TextSink& out);

}  // namespace sorvane
