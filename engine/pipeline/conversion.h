// The conversion of a file's text fed in pieces: what a first pass over the whole text decides
// for the passes after it, and those passes chained in the order they run.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "html/charnames.h"
#include "linebreaks/linebreaks.h"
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

  // Whether the line breaks are converted at all: a text without any CR has LF breaks or
  // none, and is left as it is, whatever its hex codes make of a bare LF.
  bool ConvertsBreaks() const { return sawCr_; }
  LineBreakForm Form() const { return breaks_.Form(); }
  std::size_t LongestLine() const;

 private:
  bool measureLines_;
  LineBreakSurvey breaks_;
  bool sawCr_ = false;
  bool sawLf_ = false;
  LongestLineMeasure lfBreaks_{MeasuredBreaks::LfOnceConverted};
  LongestLineMeasure crBreaks_{MeasuredBreaks::CrOnceConverted};
};

// Passes in a row: each hands its result to the next, the last to the sink it was built for.
class PassChain final : public TextSink {
 public:
  void Put(std::u32string_view piece) override { passes_.back()->Put(piece); }
  void Finish() override { passes_.back()->Finish(); }

  // Adds the pass that runs before those added so far; `make` builds it for its next sink.
  template <typename Make>
  void AddInFront(TextSink& last, Make make) {
    passes_.push_back(make(passes_.empty() ? last : *passes_.back()));
  }

 private:
  std::vector<std::unique_ptr<TextSink>> passes_;
};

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

// The passes of `store`'s conversion of a file's text: its line breaks converted as `survey`
// says, its hex codes decoded with HexOption "X", then the reflow (with `longestLine`) or, in
// HTML mode, the HTML scan (with `table`). The result goes to `out`.
class FileConversion final : public TextSink {
 public:
  FileConversion(const Store& store, const InputSurvey& survey, std::size_t longestLine,
                 const CharacterNameTable& table, TextSink& out);
  void Put(std::u32string_view piece) override { chain_.Put(piece); }
  void Finish() override { chain_.Finish(); }

 private:
  PassChain chain_;
};

}  // namespace sorvane
