// The safe cuts of the hex-code pass: the places where the text fed in pieces may be cut so that
// each stretch decodes alone as it does in the whole text, found as the text comes, looking at
// each character once.
#include <algorithm>
#include <string_view>

#include "hexcodes/decoder.h"
#include "hexcodes/hexcodes.h"
#include "text/ascii.h"
#include "text/holds.h"

namespace sorvane {
namespace {

using hexcodes::CodeWidth;
using hexcodes::EqualsSign;
using hexcodes::IsBlankOrTab;
using hexcodes::LineEndFrom;
using hexcodes::npos;
using hexcodes::QuestionMark;

// A line longer than this may be cut inside before its LF has come.
constexpr size_t LongLineLength = HoldLength(size_t{64} * 1024);

// Whether nothing that the text before a cut just before `at` holds is read across the cut: no
// "=" among the three characters before it (no code is cut off, goes on behind it or takes in
// what follows) and no "?" right before it (no "?=" is split, and the rule that keeps the break of
// one does not look back across the cut). Where `text` begins less than three characters before
// `at`, what stood before it was weighed so at an earlier cut.
bool CodesEndBefore(CharsView text, size_t at) {
  const size_t first = at > CodeWidth + 1 ? at - (CodeWidth + 1) : 0;
  if (text.substr(first, at - first).find(EqualsSign) != npos) return false;
  return at == 0 || text[at - 1] != QuestionMark;
}

// A line that ends in this may be joined to the next one, or have its code read there.
bool EndsInEquals(CharsView line) {
  return !line.empty() && line.back() == EqualsSign;
}

// Whether a run of folding white space behind an encoded word can reach the end of `line`: the
// line ends in "?=" and blanks or tabs, or holds nothing but blanks and tabs and the line before
// it can (`lineBeforeFolds`).
bool FoldsToEnd(CharsView line, bool lineBeforeFolds) {
  size_t end = line.size();
  while (end > 0 && IsBlankOrTab(line[end - 1])) --end;
  if (end == 0) return !line.empty() && lineBeforeFolds;
  return end >= 2 && line[end - 2] == QuestionMark && line[end - 1] == EqualsSign;
}

// Whether `line` belongs to a Content-Type header: it starts one, or goes on with a blank or a tab
// after a line of one (`lineBeforeInHeader`).
bool InContentTypeHeader(CharsView line, bool lineBeforeInHeader) {
  if (!line.empty() && IsBlankOrTab(line[0])) return lineBeforeInHeader;
  return HoldsWordAt(line, 0, "content-type:");
}

}  // namespace

// A cut is safe when nothing decided before it reads past it, so that the text before it decodes
// alone as it does in the whole text. Every rule reads no further than the LF of the line it
// starts on, but for these, which a cut at a line start must not follow:
// - a line that ends in "=" (a soft line break looks at the next line, a UTF-8 sequence or a run
//   in a part's charset goes on across it, the code of an "=" before a bare LF reads the next
//   line's first character);
// - when the new line begins with a blank or a tab: a line that folding white space behind an
//   encoded word can reach the end of (the words around it are joined), and a line of a
//   Content-Type header (the header goes on in the new line).
// So that a paragraph of soft-broken lines is not held whole, a line that ends in "=" may instead
// be cut just before that "=" (see CutsBeforeFinalEquals): the decoder reaches it from its main
// loop, and the next stretch begins with it and its line break, which it reads as it would in the
// whole text, the line after them being in that stretch too.
size_t HexCodePass::FindLastSafeCut(CharsView text) {
  size_t cut = 0;
  while (true) {
    if (!cutWeighed_) {
      if (lineStart_ == text.size()) break;
      cutWeighed_ = true;
      const bool folded = IsBlankOrTab(text[lineStart_]);
      before_.StartCuts = !before_.Joins && !(folded && (before_.Folds || before_.InHeader));
      if (before_.StartCuts) cut = lineStart_;
    }
    const size_t lf = LineEndFrom(text, searched_);
    if (lf == text.size()) {
      searched_ = text.size();
      if (const size_t inside = CutInsideLine(text); inside > 0) cut = inside;
      break;
    }
    if (const size_t beforeEquals = NoteLine(text, lf); beforeEquals > 0) cut = beforeEquals;
    lineStart_ = lf + 1;
    searched_ = lineStart_;
    cutWeighed_ = false;
  }
  return cut;
}

size_t HexCodePass::NoteLine(CharsView text, size_t lf) {
  size_t end = lf;
  if (end > lineStart_ && text[end - 1] == Cr) --end;
  const CharsView line = text.substr(lineStart_, end - lineStart_);
  const bool cut = line_.Cut;
  line_ = OpenLine{};  // (the line after it is yet to be looked at)
  scanned_.Refused = false;
  before_.Joins = EndsInEquals(line);
  if (cut) {
    // Of a line cut inside only the rest is held. Its start made it no header line, and an
    // encoded word whose white space may run to its end lies in the rest: a cut is made behind
    // decided words only.
    size_t blank = 0;
    while (blank < line.size() && IsBlankOrTab(line[blank])) ++blank;
    const bool blanks = blank == line.size();
    before_.Folds = !blanks && FoldsToEnd(line, false);
    before_.InHeader = false;
    if (!before_.Joins || line.size() < 2) return 0;
    return CodesEndBefore(line, line.size() - 1) ? end - 1 : 0;
  }
  before_.Folds = FoldsToEnd(line, before_.Folds);
  const bool inHeader = InContentTypeHeader(line, before_.InHeader);
  before_.InHeader = inHeader;
  if (inHeader || !before_.Joins || !CutsBeforeFinalEquals(line)) return 0;
  return end - 1;
}

// A line far longer than any rule reads across may be cut inside, before a character `c` when:
// - nothing reads the line from its start (a Content-Type header, whose end and charset are read
//   up to the LF), and the cut lies behind its blanks and tabs at the start and the prestring
//   after them (the quoted-line test of a soft line break before it, and folding white space
//   behind an encoded word on the line before, read those), or inside those blanks and tabs
//   while nothing else has come of the line and none of that reads them;
// - no "=?" stands on the line (or its rest) before the cut: no encoded word runs across it;
// - no "=" stands among the three characters before it (no code is cut off or runs on behind
//   it), no "?" right before it, and no CR (a CR LF is never split).
// A run of codes in a part's charset goes on across the cut: the decoder carries it over, and
// whether the line opened an encoded word before it, for the rule that keeps the break of a
// "?=". The next stretch then begins inside the line. Returns the last such cut near the end, or
// 0, asking the decoder for a place where there is none or an "=?" stands before it.
size_t HexCodePass::CutInsideLine(CharsView text) {
  if (line_.InsideCutsRefused || text.size() - lineStart_ < LongLineLength) return 0;
  const CharsView line = text.substr(lineStart_);  // (of a line cut inside, the rest)
  if (!line_.Cut && line_.InsideFrom == 0) {
    // the line's start
    if (InContentTypeHeader(line, before_.InHeader)) {
      line_.InsideCutsRefused = true;
      return 0;
    }
    while (line_.Blanks < line.size() && IsBlankOrTab(line[line_.Blanks])) ++line_.Blanks;
    if (line_.Blanks == line.size()) {
      // Blanks and tabs only, so far: they may be cut where nothing on the line before reads
      // them, as no rule on this line reads them from behind them.
      return before_.StartCuts ? lineStart_ + line.size() - 1 : 0;
    }
    line_.InsideFrom = line_.Blanks + prestring_.size() + 1;
  }
  // (a few characters from the end are enough to find a cut in any text that has one)
  constexpr size_t Look = 64;
  const size_t lowest = std::max({line_.InsideFrom, CodeWidth + 1, line.size() - Look});
  size_t c = line.size() - 1;
  for (; c > lowest; --c) {
    if (CodesEndBefore(line, c) && line[c - 1] != Cr) break;
  }
  // "=?" before the cut, looked for in what has not been looked at yet
  for (size_t i = std::max<size_t>(line_.WordsSearched, 1); !line_.OpensWord && i < c; ++i) {
    line_.OpensWord = line[i] == QuestionMark && line[i - 1] == EqualsSign;
  }
  line_.WordsSearched = std::max(line_.WordsSearched, c);
  if (c > lowest && !line_.OpensWord) return lineStart_ + c;
  // None near the end, or an encoded word may run across it: once the line is very long, the
  // decoder is asked to find a place as its scan goes, a few codes' length from the end.
  if (scanned_.Refused || line.size() < line_.InsideFrom + Look + scannedCutLength_) return 0;
  scanned_.From = lineStart_ + line.size() - Look;
  return 0;
}

// Before the final "=" of a line, nothing that the decoder reads runs across the cut when:
// - no "=" stands among the three characters before it: no code reads it or is cut off (a code
//   for a line break takes no more than its own three characters), and no UTF-8 sequence of
//   codes goes on behind it;
// - no "?" stands right before it: an encoded word never ends in it, and the rule that keeps the
//   break of a "?=" does not look back across the cut;
// - it is not of a Content-Type header (the header's end and its charset are read up to the LF);
// - whether the line is quoted reads as much of it without the "=" as with it: the prestring
//   behind the leading blanks ends before the "=", or differs from the line there.
// A run of codes in a part's charset goes on across soft line breaks, and so across the cut: the
// decoder carries it into the next stretch.
bool HexCodePass::CutsBeforeFinalEquals(CharsView line) const {
  if (line.size() <= 1 + CodeWidth) return false;
  const size_t equals = line.size() - 1;
  if (!CodesEndBefore(line, equals)) return false;
  size_t quote = 0;
  while (quote < equals && line[quote] == Blank) ++quote;
  return quote + prestring_.size() <= equals || prestring_[equals - quote] != EqualsSign;
}

}  // namespace sorvane
