// Decoding of "=FF"-style hex codes and "=" soft line breaks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "pipeline/pieces.h"
#include "text/heldchars.h"
#include "text/holds.h"
#include "text/text.h"

namespace sorvane {

// TXT: codes 32 to 255 become their character, codes 10 and 13 a CR LF, and an "=" at a line end
// joins the lines (keeping the break when the next line is quoted with the prestring).
// HTML: only codes 32 to 255 are decoded.
enum class HexCodeVariant { Txt, Html };

namespace hexcodes {
class HexCodeDecoder;
}  // namespace hexcodes

// Hex code decoding fed a piece at a time. The text is decoded from one safe cut to the next: a
// line start that no rule looks across, the "=" of a soft line break that nothing before it
// reads, or a place inside a long line that no code or encoded word runs across, so that each
// stretch decodes as it does in the whole text. What lies behind the last safe cut is held back
// until the next one, or until Finish.
class HexCodePass final : public TextSink {
 public:
  // Of a line this long with no place near its end that keeps every code whole by the look of it
  // ("=" or "?" every few characters), or with "=?" before it, the decoder finds a place to cut
  // as it goes; held text this long is held a byte a character where it can be.
  static constexpr size_t DefaultScannedCutLength = HoldLength(size_t{1} << 20);

  // `prestring` (TXT only) marks the quoted lines that keep a soft line break before them.
  HexCodePass(HexCodeVariant variant, const Text& prestring, TextSink& next,
              size_t scannedCutLength = DefaultScannedCutLength);
  ~HexCodePass() override;

  void Put(std::u32string_view piece) override;
  void Finish() override;
  // Put(piece) then Finish(); the last piece is decoded where it stands, not held back.
  void FinishWith(std::u32string_view piece) override;

 private:
  // ---- hexcodes.cpp: what goes to the decoder

  // Decodes `text` up to the safe cut `cut`.
  void DecodeUpTo(CharsView text, size_t cut);
  // Decodes `text` up to a place the decoder finds at or after scanned_.From, or else up to
  // `cut` (0: none); returns where it cut, or 0.
  size_t DecodeAsFarAsFound(CharsView text, size_t cut);
  // The positions count from `cut` on: what lies before it is decoded.
  void MoveTo(CharsView text, size_t cut);

  // ---- cuts.cpp: the search for safe cuts

  // The last safe cut after those already found in `text` (the held text, or the piece when
  // nothing is held), or 0 when there is none; looks only at what it has not looked at before.
  size_t FindLastSafeCut(CharsView text);
  // Notes what the line from lineStart_ to its LF at `lf` means for the cuts in it and after it;
  // returns the cut before its final "=" when there is one, else 0.
  size_t NoteLine(CharsView text, size_t lf);
  // Whether the cut before the final "=" of `line` (a line of no header, without its line break)
  // is safe.
  bool CutsBeforeFinalEquals(CharsView line) const;
  // The last safe cut inside the long line at lineStart_ whose LF has not come, or 0.
  size_t CutInsideLine(CharsView text);

  // ---- The state

  TextSink& next_;
  std::unique_ptr<hexcodes::HexCodeDecoder> decoder_;
  const Text prestring_;
  const size_t scannedCutLength_;
  // The text from the last safe cut on; a byte a character once it is long, where it can be.
  HeldChars held_;
  bool heldBeginsLine_ = true;  // the held text begins at a line start

  // The search for safe cuts, in positions of the held text.
  size_t lineStart_ = 0;    // the start of the line whose LF is searched for
  size_t searched_ = 0;     // how far that line has been searched for its LF
  bool cutWeighed_ = true;  // whether the cut at lineStart_ has been weighed (none at 0)
  // The line before lineStart_.
  struct LineBefore {
    bool Joins = false;     // it ends in "="
    bool Folds = false;     // folding white space behind an encoded word reaches its end
    bool InHeader = false;  // it belongs to a Content-Type header
    // Nothing decided on it reads the start of the line at lineStart_ (as at the text's start):
    // a cut there is safe.
    bool StartCuts = true;
  } before_;
  // The line at lineStart_.
  struct OpenLine {
    bool Cut = false;                // it was cut inside (lineStart_ is then where its rest begins)
    bool InsideCutsRefused = false;  // no cut may be made inside it
    size_t InsideFrom = 0;     // the earliest place for one (counted from its start) once known
    size_t Blanks = 0;         // how many blanks and tabs begin it, as far as looked
    size_t WordsSearched = 0;  // how far its rest has been searched for "=?"
    bool OpensWord = false;    // whether one was found there
  } line_;
  // A place the decoder is to find as it goes.
  struct ScannedCut {
    size_t From = 0;  // the decoder is to find a cut at or after this place (0: not asked)
    // It found none in this line, as codes may be read in a part's charset or an encoded word
    // may run on.
    bool Refused = false;
  } scanned_;
};

// The TXT variant on a whole text.
void DecodeHexCodesTxt(Text& text, const Text& prestring);

// The HTML variant on a whole text.
void DecodeHexCodesHtml(Text& text);

}  // namespace sorvane
