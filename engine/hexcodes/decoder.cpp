// The decoder's walk over a stretch: the text between two codes is copied as it is, each "=" is
// read by the rules of codes, soft line breaks and encoded words, and the result is handed on a
// few thousand characters at a time.
#include "hexcodes/decoder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace sorvane::hexcodes {

HexCodeDecoder::HexCodeDecoder(HexCodeVariant variant, const Text& prestring, TextSink& next)
    : variant_(variant), prestring_(prestring), next_(next), out_(next, HandOnLength) {
  out_.text().reserve(2 * HandOnLength);  // (what is decoded between two hand-ons)
}

void HexCodeDecoder::Decode(CharsView stretch, bool last, bool beginsLine) {
  text_ = stretch;
  last_ = last;
  // (the lines are looked at for Content-Type headers from the first that begins here)
  parts_.Unread = beginsLine ? 0 : std::min(text_.size(), LineEndFrom(text_, 0) + 1);
  ScanUpTo(text_.size());
  out_.HandOn();  // (a run that goes on may have taken the whole stretch)
  if (!last) {
    // Every code after this stretch lies behind its Content-Type lines, so their charsets are
    // taken up now, and the next stretch is looked at from its start.
    FollowPartCharsets(text_.size());
    parts_.Found.clear();
    parts_.Next = 0;
    lineOpenedWord_ = LineOpensWordBefore(text_.size());
  }
  atTextStart_ = false;
}

size_t HexCodeDecoder::DecodeUpToScannedCut(CharsView stretch, bool beginsLine, size_t from) {
  text_ = stretch;
  last_ = false;
  parts_.Unread = beginsLine ? 0 : std::min(text_.size(), LineEndFrom(text_, 0) + 1);
  FindPartCharsetsUpTo(text_.size());
  if (!parts_.Found.empty()) {
    parts_.Found.clear();
    return 0;
  }
  // A run of codes in a part's charset goes no further than the place looked for: it goes on
  // in the next stretch, from the place between two codes it has reached.
  scannedCut_.RunLimit = from;
  scannedCut_.OpenEnded = true;
  const size_t i = ScanUpTo(from);
  out_.HandOn();
  scannedCut_.RunLimit = npos;
  scannedCut_.OpenEnded = false;
  scannedCut_.Stopped = false;
  if (i > 0) lineOpenedWord_ = LineOpensWordBefore(i);
  atTextStart_ = false;
  return i;
}

inline size_t HexCodeDecoder::ScanUpTo(size_t end) {
  size_t i = 0;
  // (a run of codes that the stretch before ended in goes on here)
  if (carried_.GoesOn) i = DecodeCharsetRun(0);
  while (i < end) {
    // (nothing decodes into more characters than it was read from)
    const size_t handOnAt = std::min(end, i + HandOnLength);
    const CharsView ahead = text_.substr(0, handOnAt);
    while (i < handOnAt) {
      if (text_[i] != EqualsSign) {
        const size_t equals = std::min(handOnAt, ahead.find(EqualsSign, i));
        text_.AppendTo(out_.text(), i, equals - i);
        i = equals;
        if (i == handOnAt) break;
      }
      i = DecodeEquals(i);
      if (scannedCut_.Stopped) return i;
    }
    out_.HandOn();
  }
  return i;
}

size_t HexCodeDecoder::StopAt(size_t pos) {
  scannedCut_.Stopped = true;
  return pos;
}

Charset* HexCodeDecoder::CharsetFor(const std::string& label) {
  // Each open charset holds an iconv conversion and its tables, about a kilobyte or two: a text
  // of many distinct labels keeps only those it used last.
  constexpr size_t MostOpen = 32;
  const std::string encoding = EncodingOfLabel(label);
  if (const auto found = openCharsets_.find(encoding); found != openCharsets_.end()) {
    charsets_.splice(charsets_.begin(), charsets_, found->second);
    return &charsets_.front();
  }
  Charset opened(label);
  if (!opened.Known()) return nullptr;
  if (charsets_.size() >= MostOpen) {
    // the one used longest ago, unless the current part reads its codes in it
    auto closed = std::prev(charsets_.end());
    if (&*closed == parts_.Current) --closed;
    openCharsets_.erase(closed->Encoding());
    charsets_.erase(closed);
  }
  charsets_.push_front(std::move(opened));
  openCharsets_.emplace(encoding, charsets_.begin());
  return &charsets_.front();
}

}  // namespace sorvane::hexcodes
