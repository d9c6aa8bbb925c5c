// The conversion of a file's text fed in pieces.
#include "pipeline/conversion.h"

#include "hexcodes/hexcodes.h"
#include "html/html.h"
#include "html/layout/browserlayout.h"

namespace sorvane {
namespace {

std::unique_ptr<TextSink> LineBreaks(const LineBreakForm& form, TextSink& next) {
  return std::make_unique<LineBreakPass>(form, next);
}

std::unique_ptr<TextSink> HexCodes(const Store& store, TextSink& next) {
  const HexCodeVariant variant = store.DocMode == "H" ? HexCodeVariant::Html : HexCodeVariant::Txt;
  return std::make_unique<HexCodePass>(variant, store.Prestring, next);
}

// Hands the text on as it is.
class Relay final : public TextSink {
 public:
  explicit Relay(TextSink& next) : next_(next) {}
  void Put(std::u32string_view piece) override { next_.Put(piece); }
  void Finish() override { next_.Finish(); }

 private:
  TextSink& next_;
};

}  // namespace

InputSurvey::InputSurvey(bool measureLines) : measureLines_(measureLines) {}

void InputSurvey::Put(std::u32string_view piece) {
  breaks_.Put(piece);
  if (!sawCr_ && FindCharacter(piece, Cr, 0) != Text::npos) sawCr_ = true;
  if (measureLines_) {
    lfBreaks_.Put(piece);
    // Only a text without any LF has CR breaks.
    if (!sawLf_) crBreaks_.Put(piece);
  }
  if (!sawLf_ && FindCharacter(piece, Lf, 0) != Text::npos) sawLf_ = true;
}

void InputSurvey::PutBytes(std::string_view bytes) {
  breaks_.PutBytes(bytes);
  if (!sawCr_ && bytes.find('\r') != std::string_view::npos) sawCr_ = true;
}

void InputSurvey::Finish() {
  breaks_.Finish();
  lfBreaks_.Finish();
  crBreaks_.Finish();
}

std::size_t InputSurvey::LongestLine() const {
  return sawLf_ ? lfBreaks_.Longest() : crBreaks_.Longest();
}

ConvertedLineMeasure::ConvertedLineMeasure(const Store& store, const InputSurvey& survey) {
  if (store.HexOption == "X") {
    chain_.AddInFront(measure_, [&](TextSink& next) { return HexCodes(store, next); });
  }
  if (survey.ConvertsBreaks()) {
    chain_.AddInFront(measure_, [&](TextSink& next) { return LineBreaks(survey.Form(), next); });
  }
  // a chain of no passes hands the text to the measure itself
  if (store.HexOption != "X" && !survey.ConvertsBreaks()) {
    chain_.AddInFront(measure_, [](TextSink& next) { return std::make_unique<Relay>(next); });
  }
}

FileConversion::FileConversion(const Store& store, const InputSurvey& survey,
                               std::size_t longestLine, const CharacterNameTable& table,
                               TextSink& out) {
  if (store.DocMode == "H") {
    chain_.AddInFront(out, [&](TextSink& next) -> std::unique_ptr<TextSink> {
      if (store.UsesBrowserLayout()) {
        return std::make_unique<BrowserLayoutPass>(store.ShowsTags(), table, next);
      }
      return std::make_unique<HtmlPass>(store.ShowTagsOption == "y", table, next);
    });
  } else {
    chain_.AddInFront(out, [&](TextSink& next) {
      return std::make_unique<ReflowPass>(store, longestLine, next);
    });
  }
  if (store.HexOption == "X") {
    chain_.AddInFront(out, [&](TextSink& next) { return HexCodes(store, next); });
  }
  if (survey.ConvertsBreaks()) {
    chain_.AddInFront(out, [&](TextSink& next) { return LineBreaks(survey.Form(), next); });
  }
}

}  // namespace sorvane
