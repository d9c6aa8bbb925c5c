// The conversion of a file's text fed in pieces.
#include "pipeline/conversion.h"

namespace sorvane {
namespace {

// Learns from a whole text, ahead of its conversion, what the later passes must know from the
// start. InputSurvey reads the text first and FilePlan turns its findings into a plan;
// ConvertedLineMeasure then runs that plan's chain, stopped before the reflow, into a
// ReflowSurvey. The plan is made when ConvertedLineMeasure is constructed, so the survey must have
// taken the whole text by then.
ChainPlan MeasurePlan(const Store& store, const InputSurvey& survey,
                      PdfCopyDecisions& pdfDecisions) {
  ChainPlan plan = FilePlan(store, survey);
  plan.end = ChainEnd::BeforeReflow;
  plan.pdfDecisionsOut = &pdfDecisions;
  return plan;
}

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
  // Set only after the measuring above, so crBreaks_ still gets the piece with the first LF; its
  // result then goes unused, as LongestLine reads lfBreaks_.
  if (!sawLf_ && FindCharacter(piece, Lf, 0) != Text::npos) sawLf_ = true;
}

void InputSurvey::PutBytes(std::string_view bytes) {
  breaks_.PutBytes(bytes);
  // In UTF-8 a CR byte is never part of a longer character, so the undecoded bytes can be
  // searched.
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

std::optional<LineBreakForm> InputSurvey::BreakConversion(bool beforeHexCodes) const {
  if (!sawCr_ && !beforeHexCodes) return std::nullopt;
  return breaks_.Form();
}

ChainPlan FilePlan(const Store& store, const InputSurvey& survey) {
  ChainPlan plan;
  plan.mode = store.IsHtmlMode() ? ConversionMode::Html : ConversionMode::Txt;
  plan.lineBreaks = survey.BreakConversion(store.DecodesHexCodes());
  return plan;
}

void ReflowSurvey::Put(std::u32string_view piece) {
  measure_.Put(piece);
  if (collectsWords_) words_.Put(piece);
}

void ReflowSurvey::Finish() {
  measure_.Finish();
  if (collectsWords_) words_.Finish();
}

// The chain refers to survey_ and pdfDecisions_, so both must stay declared, and thus built,
// before it.
ConvertedLineMeasure::ConvertedLineMeasure(const Store& store, const InputSurvey& survey)
    : survey_(store),
      chain_(ConversionChain(store, MeasurePlan(store, survey, pdfDecisions_), survey_)) {}

}  // namespace sorvane
