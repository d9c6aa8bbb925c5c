// The line-break conversion of a file's text: every character but CR and LF kept in order, after
// a conversion no bare line-break character of the converted kind left, and the survey and the
// conversion fed in pieces cut anywhere give what they give fed the whole text.
#include <cstdlib>

#include "linebreaks/linebreaks.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace {

sorvane::Text WithoutBreaks(const sorvane::Text& text) {
  sorvane::Text out;
  for (char32_t ch : text) {
    if (ch != U'\r' && ch != U'\n') out.push_back(ch);
  }
  return out;
}

// Feeds `text` to `sink` in pieces whose lengths the text itself gives, and finishes it.
void FeedInPieces(const sorvane::Text& text, sorvane::TextSink& sink) {
  const std::u32string_view all = text;
  for (size_t at = 0; at < all.size();) {
    const size_t length = 1 + all[at] % 5;
    sink.Put(all.substr(at, length));
    at += length;
  }
  sink.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sorvane::Text original =
      sorvane::DecodeBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  sorvane::Text text = original;
  const sorvane::LineBreakReport report = sorvane::NormaliseLineBreaks(text, 32700);
  sorvane::LineBreakSurvey survey;
  FeedInPieces(original, survey);
  const sorvane::LineBreakReport surveyed = survey.Report();
  if (surveyed.MultipleCr != report.MultipleCr || surveyed.NewlineCode != report.NewlineCode) {
    std::abort();
  }
  sorvane::TextCollector converted;
  sorvane::LineBreakPass pass(survey.Form(), converted);
  FeedInPieces(original, pass);
  if (converted.text != text) std::abort();
  if (WithoutBreaks(text) != WithoutBreaks(original)) std::abort();
  if (report.TooLong != (report.NewlineCode != 0 && text.size() > 32700)) std::abort();
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crBeforeLf = text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n';
    const bool lfAfterCr = text[i] == U'\n' && i > 0 && text[i - 1] == U'\r';
    if (report.NewlineCode == 10 && text[i] == U'\n' && !lfAfterCr) std::abort();
    if (report.NewlineCode == 13 && text[i] == U'\r' && !crBeforeLf) std::abort();
  }
  return 0;
}
