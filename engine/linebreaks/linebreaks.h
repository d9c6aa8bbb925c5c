// The line-break conversion of a text read from a file: CR LF, LF-only and CR-only files all
// become CR LF text. Whether a text needs it is a fact of the whole text, so a survey reads the
// text first; a pass then converts it piece by piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/pieces.h"
#include "text/text.h"

namespace sorvane {

struct LineBreakReport {
  bool MultipleCr = false;  // runs of CR before an LF were reduced to one CR
  int NewlineCode = 0;      // 10 or 13: the file was not in PC format and its breaks were
                            // converted; 0 otherwise
  bool TooLong = false;     // the converted text grew past `maxLength`
};

// Converts `text` in place. `maxLength` is the limit for the grown text, in characters.
LineBreakReport NormaliseLineBreaks(Text& text, size_t maxLength);

// The informative notices a report calls for, in the order they are shown: one for runs of CRs
// before an LF, one for CR-only breaks. LF breaks, this system's own, call for none. `docMode`
// chooses the wording ".TXT" or ".HTM".
std::vector<Text> LineBreakNotices(const LineBreakReport& report, const std::string& docMode);

// How the line breaks of a text are converted.
struct LineBreakForm {
  // LF or CR: each of these that is not part of a CR LF becomes CR LF. 0: none is converted.
  char32_t Converted = 0;
};

// Reads a text in pieces to learn how its line breaks are converted. A text is in PC format
// when it holds a CR LF anywhere but in its last two places; otherwise its LFs are converted, or
// with no LF its CRs, unless its only break is a CR LF at its end.
class LineBreakSurvey final : public TextSink {
 public:
  void Put(std::u32string_view piece) override;
  void Finish() override {}
  // Takes the next piece of a text as its bytes, where they stand for its characters as far as
  // CR and LF go: UTF-8, whose other characters never hold the bytes of CR or LF.
  void PutBytes(std::string_view bytes);

  // After the whole text: how its breaks are converted.
  LineBreakForm Form() const;
  // After the whole text: what the conversion reports, all but TooLong, which is for the caller
  // to tell from the converted length.
  LineBreakReport Report() const;
  // After the whole text: at most the characters the conversion adds.
  size_t MostAdded() const;

 private:
  template <typename View>
  void Survey(View piece);

  bool pcFormat_ = false;  // a CR LF with a character after it was seen
  bool multipleCr_ = false;
  bool afterCrLf_ = false;  // the text so far ends in CR LF
  size_t crRun_ = 0;        // the CRs that the text so far ends in
  size_t lfs_ = 0;
  size_t crs_ = 0;
};

// Converts the line breaks of a text fed in pieces, as a survey of that whole text found:
// reduces every run of CRs before an LF to one CR, and turns each LF or CR that the form names
// into CR LF where it is not part of one. Pieces with nothing to convert are handed on as they
// are.
class LineBreakPass final : public TextSink {
 public:
  LineBreakPass(const LineBreakForm& form, TextSink& next) : form_(form), next_(next) {}

  void Put(std::u32string_view piece) override;
  void Finish() override;

 private:
  // Appends to `out_` what a run of `crs` CRs becomes; `beforeLf` tells whether an LF follows
  // it (which is not appended).
  void AppendCrRun(size_t crs, bool beforeLf);
  void HandOnOut();

  LineBreakForm form_;
  TextSink& next_;
  size_t heldCrs_ = 0;  // the CRs the text so far ends in: what follows decides what they become
  Text out_;            // a converted piece, reused from piece to piece
};

}  // namespace sorvane
