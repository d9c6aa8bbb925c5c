// Line-break conversion after reading a file. A file whose lines end in CR LF is taken as it
// is; a file that breaks its lines with LF or with CR alone gets CR LF breaks. Runs of CRs before
// an LF become one CR; a run with no LF behind it is a row of empty lines in a CR-only file and
// stays.
#include "linebreaks/linebreaks.h"

namespace sorvane {
namespace {

// The code of CR, as a report names a file's own line break.
constexpr int CrCode = 13;

Text NonPcFormatIntro(const std::string& docMode) {
  return U"This is a non-PC format " + Text(docMode.empty() ? U".TXT" : U".HTM") + U" file." +
         CrLf() + U"Sorvane will handle it anyway!" + CrLf();
}

}  // namespace

LineBreakReport NormaliseLineBreaks(Text& text, size_t maxLength) {
  LineBreakSurvey survey;
  FeedWhole(text, survey);
  LineBreakReport report = survey.Report();
  if (report.MultipleCr || report.NewlineCode != 0) {
    TextCollector converted;
    converted.text.reserve(text.size() + survey.MostAdded());
    LineBreakPass pass(survey.Form(), converted);
    FeedWhole(text, pass);
    text.swap(converted.text);
  }
  report.TooLong = report.NewlineCode != 0 && text.size() > maxLength;
  return report;
}

namespace {

size_t FindLineBreak(std::u32string_view text, size_t from) {
  return FindLineBreakCharacter(text, from);
}

size_t FindLineBreak(std::string_view bytes, size_t from) {
  return FindLineBreakByte(bytes, from);
}

}  // namespace

template <typename View>
void LineBreakSurvey::Survey(View piece) {
  constexpr auto cr = static_cast<typename View::value_type>(Cr);
  constexpr auto lf = static_cast<typename View::value_type>(Lf);
  size_t at = 0;
  // Once the text is known to be in PC format with runs of CRs, nothing more can change.
  while (at < piece.size() && !(pcFormat_ && multipleCr_)) {
    const size_t found = FindLineBreak(piece, at);
    if (found != at) {
      // characters that are no line break, up to the next one or the end of the piece
      pcFormat_ |= afterCrLf_;
      afterCrLf_ = false;
      crRun_ = 0;
      if (found == Text::npos) break;
    }
    // the line breaks from here on, as many as there are in a row
    for (at = found; at < piece.size() && (piece[at] == cr || piece[at] == lf); ++at) {
      pcFormat_ |= afterCrLf_;
      if (piece[at] == cr) {
        ++crRun_;
        ++crs_;
        afterCrLf_ = false;
      } else {
        ++lfs_;
        multipleCr_ |= crRun_ >= 2;
        afterCrLf_ = crRun_ > 0;
        crRun_ = 0;
      }
    }
  }
}

void LineBreakSurvey::Put(std::u32string_view piece) {
  Survey(piece);
}

void LineBreakSurvey::PutBytes(std::string_view bytes) {
  Survey(bytes);
}

LineBreakForm LineBreakSurvey::Form() const {
  if (pcFormat_) return {};
  // A text whose only break is a final CR LF has nothing to convert and nothing to report.
  if (lfs_ > 0) return {lfs_ == 1 && afterCrLf_ ? char32_t{0} : Lf};
  return {crs_ > 0 ? Cr : char32_t{0}};
}

LineBreakReport LineBreakSurvey::Report() const {
  LineBreakReport report;
  report.MultipleCr = multipleCr_;
  report.NewlineCode = static_cast<int>(Form().Converted);
  return report;
}

size_t LineBreakSurvey::MostAdded() const {
  const char32_t converted = Form().Converted;
  return converted == Lf ? lfs_ : converted == Cr ? crs_ : 0;
}

void LineBreakPass::AppendCrRun(size_t crs, bool beforeLf) {
  if (beforeLf) {
    out_.push_back(Cr);  // a run of CRs before an LF is one CR
  } else if (form_.Converted == Cr) {
    for (size_t i = 0; i < crs; ++i) out_ += CrLf();
  } else {
    out_.append(crs, Cr);
  }
}

// The converted characters that the pass collects before it hands them on: enough to make the
// handing on cheap, few enough to stay in the processor's cache.
constexpr size_t HandOnLength = size_t{16} * 1024;

void LineBreakPass::HandOnOut() {
  if (!out_.empty()) next_.Put(out_);
  out_.clear();
}

void LineBreakPass::Put(std::u32string_view piece) {
  // The piece from `copied` to `end` is still to go on; what changes in it is copied to `out_`
  // with its changes, and the rest is handed on as it is. Line breaks are looked for from `at`.
  size_t copied = 0;
  size_t end = piece.size();
  size_t at = 0;
  if (heldCrs_ > 0) {
    // The run of CRs that the last piece ended in goes on here, or ends.
    while (copied < piece.size() && piece[copied] == Cr) ++copied;
    heldCrs_ += copied;
    if (copied == piece.size()) return;
    const bool beforeLf = piece[copied] == Lf;
    AppendCrRun(heldCrs_, beforeLf);
    heldCrs_ = 0;
    HandOnOut();
    at = beforeLf ? copied + 1 : copied;
  }
  const auto copyUpTo = [&](size_t upTo) { out_.append(piece.substr(copied, upTo - copied)); };
  for (;;) {
    const size_t found = FindLineBreakCharacter(piece, at);
    if (found == Text::npos) break;
    if (piece[found] == Lf) {
      // An LF with a CR before it is passed over with that CR's run: this one has none.
      if (form_.Converted == Lf) {
        copyUpTo(found);
        out_.push_back(Cr);
        copied = found;
        if (out_.size() >= HandOnLength) HandOnOut();
      }
      at = found + 1;
      continue;
    }
    size_t runEnd = found;
    while (runEnd < piece.size() && piece[runEnd] == Cr) ++runEnd;
    if (runEnd == piece.size()) {
      // what the run becomes is known only with the next piece
      heldCrs_ = runEnd - found;
      end = found;
      break;
    }
    const bool beforeLf = piece[runEnd] == Lf;
    if (beforeLf ? runEnd - found > 1 : form_.Converted == Cr) {
      copyUpTo(found);
      AppendCrRun(runEnd - found, beforeLf);
      copied = runEnd;
      if (out_.size() >= HandOnLength) HandOnOut();
    }
    at = beforeLf ? runEnd + 1 : runEnd;
  }
  if (out_.empty()) {
    if (end > copied) next_.Put(piece.substr(copied, end - copied));
    return;
  }
  copyUpTo(end);
  HandOnOut();
}

void LineBreakPass::Finish() {
  if (heldCrs_ > 0) AppendCrRun(heldCrs_, false);
  heldCrs_ = 0;
  HandOnOut();
  next_.Finish();
}

std::vector<Text> LineBreakNotices(const LineBreakReport& report, const std::string& docMode) {
  std::vector<Text> notices;
  if (report.MultipleCr) {
    notices.push_back(NonPcFormatIntro(docMode) + U"NewLine included multiple ASCII 13");
  }
  // LF is this system's own line break: a file of LF lines is as much at home as one of CR LF.
  if (report.NewlineCode == CrCode) {
    notices.push_back(NonPcFormatIntro(docMode) + U"NewLine was ASCII " +
                      DecimalText(report.NewlineCode));
  }
  return notices;
}

}  // namespace sorvane
