// Hex code decoding: an "=" followed by two hexadecimal digits stands for a byte, an "=" at the
// end of a line is a soft line break, and "=?charset?Q?text?=" is an encoded word of a mail
// header. Codes that form a UTF-8 sequence become its one character, or, below a Content-Type line
// that names a charset, are read in that charset; any other code stands for its Windows ANSI
// character. Both variants build the decoded text in one pass over the input, so they stay linear
// however many codes the text holds.
//
// The pass decodes the text fed to it from one safe cut to the next (cuts.cpp); the decoder
// (decoder.h) applies the rules to each stretch.
#include "hexcodes/hexcodes.h"

#include <memory>
#include <string_view>
#include <utility>

#include "hexcodes/decoder.h"

namespace sorvane {

HexCodePass::HexCodePass(HexCodeVariant variant, const Text& prestring, TextSink& next,
                         size_t scannedCutLength)
    : next_(next),
      decoder_(std::make_unique<hexcodes::HexCodeDecoder>(variant, prestring, next)),
      prestring_(prestring),
      scannedCutLength_(scannedCutLength),
      held_(scannedCutLength) {}

HexCodePass::~HexCodePass() = default;

void HexCodePass::Put(std::u32string_view piece) {
  if (held_.empty()) {
    // (the first piece: what goes to the decoder is read from it without a copy)
    const size_t cut = DecodeAsFarAsFound(piece, FindLastSafeCut(piece));
    held_.append(piece.substr(cut));
    return;
  }
  held_.append(piece);
  held_.Compact();
  const CharsView held = held_.View();
  const size_t cut = DecodeAsFarAsFound(held, FindLastSafeCut(held));
  if (cut == 0) return;
  // what is left lies behind the last safe cut, so each character is moved once at most
  held_.erase_front(cut);
}

size_t HexCodePass::DecodeAsFarAsFound(CharsView text, size_t cut) {
  if (scanned_.From > 0) {
    const size_t from = scanned_.From;
    scanned_.From = 0;
    const size_t found = decoder_->DecodeUpToScannedCut(text, heldBeginsLine_, from);
    if (found > 0) {
      MoveTo(text, found);
      return found;
    }
    // (a Content-Type line before the cut `cut` is gone from the next stretch)
    if (cut == 0) scanned_.Refused = true;
  }
  if (cut > 0) DecodeUpTo(text, cut);
  return cut;
}

void HexCodePass::DecodeUpTo(CharsView text, size_t cut) {
  decoder_->Decode(text.substr(0, cut), false, heldBeginsLine_);
  MoveTo(text, cut);
}

void HexCodePass::MoveTo(CharsView text, size_t cut) {
  heldBeginsLine_ = text[cut - 1] == Lf;
  if (lineStart_ < cut) {
    // a cut inside the line that is searched for its LF: the rest of it is held
    lineStart_ = cut;
    line_.Cut = true;
    line_.InsideFrom = 0;
    line_.WordsSearched = 0;
    line_.OpensWord = false;
  }
  lineStart_ -= cut;
  searched_ -= cut;
}

void HexCodePass::Finish() {
  decoder_->Decode(held_.View(), true, heldBeginsLine_);
  held_.clear();
  next_.Finish();
}

void HexCodePass::FinishWith(std::u32string_view piece) {
  if (!held_.empty()) {
    Put(piece);
    Finish();
    return;
  }
  decoder_->Decode(piece, true, heldBeginsLine_);
  next_.Finish();
}

namespace {

// `text` decoded by the pass fed it whole.
void DecodeWhole(HexCodeVariant variant, const Text& prestring, Text& text) {
  TextCollector out;
  out.text.reserve(text.size());  // (the decoded text is never longer)
  HexCodePass(variant, prestring, out).FinishWith(text);
  text = std::move(out.text);
}

}  // namespace

void DecodeHexCodesTxt(Text& text, const Text& prestring) {
  DecodeWhole(HexCodeVariant::Txt, prestring, text);
}

void DecodeHexCodesHtml(Text& text) {
  DecodeWhole(HexCodeVariant::Html, Text(), text);
}

}  // namespace sorvane
