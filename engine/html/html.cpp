// The HTML scanner: cuts the page into lines, renders each tag, has the character references
// replaced (references.h) and joins the lines into the result. Every step builds its output as it
// goes and never looks at text that a replacement brought in, so the work grows with the length of
// the page. The page comes in pieces and each line is scanned as it comes; what waits for something
// later (a line's result for its end, a tag for its ">") is held in as few bytes as it can be.
#include "html/html.h"
#include "text/holds.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "html/tags.h"

namespace sorvane {
namespace {

// How much result is gathered before it is handed on: a few pages of text, few enough calls.
constexpr size_t HandOnSize = size_t{16} * 1024;

// A tag this long is held in about a byte a character when it can be.
constexpr size_t NarrowTagLength = HoldLength(size_t{64} * 1024);
// A part of a tag is handed on in pieces of this many characters.
constexpr size_t PartPieceLength = 4096;

// A buffer that a line longer than this has grown gives its memory back once the line is done.
constexpr size_t KeptCapacity = size_t{64} * 1024;

constexpr size_t npos = std::u32string_view::npos;

using View = std::u32string_view;

// Empties `buffer`, keeping its room unless a huge line made it huge.
void Empty(Text& buffer) {
  if (buffer.capacity() > KeptCapacity) {
    Text().swap(buffer);
  } else {
    buffer.clear();
  }
}

// Hands `count` times `ch` to `take`, a few dozen at a time.
template <typename Take>
void TakeRepeated(char32_t ch, size_t count, const Take& take) {
  if (count == 0) return;
  constexpr size_t Length = 64;
  char32_t run[Length];
  std::fill_n(run, Length, ch);
  while (count > 0) {
    const size_t n = std::min(count, Length);
    take(View(run, n));
    count -= n;
  }
}

}  // namespace

HtmlPass::HtmlPass(bool tagsShown, const CharacterNameTable& table, TextSink& next)
    : tagsShown_(tagsShown),
      table_(table),
      next_(next),
      tag_(NarrowTagLength),
      numeric_(U"&#", MaxNumericReferenceDigits),
      named_(U"&", MaxReferenceNameLength),
      out_(next, HandOnSize) {}

// A source line ends at a line feed; a CR directly before it belongs to the break. The line
// after the last line feed is the page's last line.
void HtmlPass::Put(View piece) {
  size_t at = 0;
  for (size_t lf = FindCharacter(piece, Lf, at); lf != npos; lf = FindCharacter(piece, Lf, at)) {
    TakeSource(piece.substr(at, lf - at));
    EndSourceLine(false);
    at = lf + 1;
  }
  TakeSource(piece.substr(at));
  out_.HandOn();
}

void HtmlPass::Finish() {
  EndSourceLine(true);
  // The blanks at the end of the result, and a CR after them, are dropped.
  heldBlanks_ = 0;
  heldCr_ = false;
  out_.Finish();
}

// Takes more of the source line. Its blanks at the start are dropped, and so are those at its
// end, before a CR that directly precedes its line feed or before the line feed itself: those
// are counted until something else follows them.
void HtmlPass::TakeSource(View text) {
  if (text.empty()) return;
  if (!sourceLineBegun_) BeginSourceLine();
  if (trailingCr_) ReleaseTrailing();  // (the CR was not the last of the line)
  size_t start = 0;
  if (!sourceLineHasText_) {
    while (start < text.size() && text[start] == Blank) ++start;
  }
  size_t end = text.size();
  const bool cr = end > start && text[end - 1] == Cr;
  if (cr) --end;
  size_t kept = end;
  while (kept > start && text[kept - 1] == Blank) --kept;
  if (kept > start) {
    ReleaseTrailing();
    TakeContent(text.substr(start, kept - start));
    sourceLineHasText_ = true;
  }
  trailingBlanks_ += end - kept;
  trailingCr_ = cr;
}

// A tag that a source line ends inside takes in the next source line behind one blank.
void HtmlPass::BeginSourceLine() {
  sourceLineBegun_ = true;
  if (inTag_) AppendToTag(U" ");
}

// The source line ends; on the page's last line a CR at the end stays. The line being scanned
// ends with it unless a tag waits for its ">"; at the end of the page the "<" of that tag and
// what follows it stay as text.
void HtmlPass::EndSourceLine(bool last) {
  if (!sourceLineBegun_) BeginSourceLine();
  if (last && trailingCr_) ReleaseTrailing();
  trailingBlanks_ = 0;
  trailingCr_ = false;
  sourceLineBegun_ = false;
  sourceLineHasText_ = false;
  skipBlanks_ = false;
  if (inTag_) {
    if (!last) return;
    inTag_ = false;
    // No tag follows, so the line's fate is known.
    if (!state_.InScript) LetLineGoOn();
    TakeScanned(U"<");
    TakeTagChars(tag_.View(), CharCase::AsTheyAre);
    tag_.clear();
  }
  EndLine();
}

// The blanks counted at the end of the source line, and the CR after them, are followed by more
// of the line.
void HtmlPass::ReleaseTrailing() {
  TakeRepeated(Blank, trailingBlanks_, [this](View blanks) { TakeContent(blanks); });
  trailingBlanks_ = 0;
  if (trailingCr_) TakeContent(U"\r");
  trailingCr_ = false;
  sourceLineHasText_ = true;
}

// Scans text of the source line, its end blanks dropped: a tag goes from its "<" to the first ">"
// after it and is rendered in place; the text between tags stays. A tag cut by the end of the
// text is held until its ">".
void HtmlPass::TakeContent(View text) {
  size_t at = 0;
  if (inTag_) {
    const size_t close = FindCharacter(text, U'>', 0);
    if (close == npos) {
      AppendToTag(text);
      return;
    }
    AppendToTag(text.substr(0, close));
    inTag_ = false;
    RenderHeldTag();
    at = close + 1;
  }
  while (at < text.size()) {
    if (skipBlanks_) {
      while (at < text.size() && text[at] == Blank) ++at;
      if (at == text.size()) return;
      skipBlanks_ = false;
    }
    const size_t open = FindCharacter(text, U'<', at);
    if (open == npos) {
      TakeScanned(text.substr(at));
      return;
    }
    TakeScanned(text.substr(at, open - at));
    const size_t close = FindCharacter(text, U'>', open + 1);
    if (close == npos) {
      inTag_ = true;
      AppendToTag(text.substr(open + 1));
      return;
    }
    RenderTagText(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
}

// Adds to the tag held: a long one whose characters nearly all lie below 256 is held in about a
// byte each.
void HtmlPass::AppendToTag(View text) {
  tag_.append(text);
  tag_.Compact();
}

// Renders the tag held, once its ">" has come.
void HtmlPass::RenderHeldTag() {
  RenderTagText(tag_.View());
  tag_.clear();
}

// Renders a tag. A tag that indents has the blanks after it on its line replaced by tabs to the
// list level (ListIndent).
void HtmlPass::RenderTagText(const CharsView& tag) {
  RenderTag(tag, state_, tagsShown_, rendered_);
  const View replacement = rendered_.Replacement;
  if (rendered_.PartAt == npos) {
    TakeScanned(replacement);
  } else {
    TakeScanned(replacement.substr(0, rendered_.PartAt));
    TakeTagChars(tag.substr(rendered_.PartBegin, rendered_.PartLength),
                 rendered_.PartInUpperCase ? CharCase::Upper : CharCase::Lower);
    TakeScanned(replacement.substr(rendered_.PartAt));
  }
  Empty(rendered_.Replacement);
  if (rendered_.Indent) {
    skipBlanks_ = true;
    TakeRepeated(Tab, ListIndent(state_), [this](View tabs) { TakeScanned(tabs); });
  }
  if (rendered_.EndsLine) separatorBlank_ = false;
}

// Characters of a tag text, a few thousand at a time.
void HtmlPass::TakeTagChars(const CharsView& chars, CharCase shown) {
  for (size_t at = 0; at < chars.size(); at += PartPieceLength) {
    tagChars_.clear();
    chars.AppendTo(tagChars_, at, std::min(PartPieceLength, chars.size() - at));
    if (shown == CharCase::Upper) {
      TakeScanned(InUpperCase(tagChars_));
    } else if (shown == CharCase::Lower && !IsInLowerCase(tagChars_)) {
      TakeScanned(InLowerCase(tagChars_));
    } else {
      TakeScanned(tagChars_);
    }
  }
}

// Text of the line scanned, its tags rendered, gathered so that its references are replaced a
// stretch at a time.
void HtmlPass::TakeScanned(View text) {
  if (text.empty()) return;
  // A tag ends its line only when nothing but blanks follows it there.
  if (!separatorBlank_ && text.find_first_not_of(Blank) != npos) separatorBlank_ = true;
  scanned_ += text;
  if (scanned_.size() >= HandOnSize) ReplaceReferences(false);
}

// Replaces the references of the text gathered: numeric ones first (an "&" that one gives can
// begin a named reference), then named ones. `lineEnd`: the line ends behind it.
void HtmlPass::ReplaceReferences(bool lineEnd) {
  const auto named = [this](View name, Text& out) {
    return AppendNamedReplacement(table_, tagsShown_, name, out);
  };
  const auto held = [this](View replaced) { Hold(replaced); };
  const auto numbered = [&](View text) { named_.Take(text, named, held); };
  if (!numeric_.Waiting() && !named_.Waiting() && FindCharacter(scanned_, U'&', 0) == npos) {
    Hold(scanned_);  // (no reference, nor the start of one)
  } else {
    numeric_.Take(scanned_, AppendNumericReplacement, numbered);
  }
  if (lineEnd) {
    numeric_.EndLine(AppendNumericReplacement, numbered);
    named_.EndLine(named, held);
  }
  Empty(scanned_);
}

// What the line gives is held until its fate is known, then goes on as it comes.
void HtmlPass::Hold(View text) {
  if (text.empty()) return;
  if (lineGoesOn_) {
    lineGaveText_ = true;
    Emit(text);
  } else {
    line_.Append(text);
  }
}

// The line goes on: no tag that follows can still make it part of a script.
void HtmlPass::LetLineGoOn() {
  if (lineGoesOn_) return;
  lineGoesOn_ = true;
  line_.ForEachPiece([this](View piece) { Hold(piece); });
  line_.clear();
}

// The line scanned goes to the result: with a blank after it unless a tag ended it; inside a
// script only the script's marker, on a line of its own.
void HtmlPass::EndLine() {
  if (!state_.InScript) LetLineGoOn();
  ReplaceReferences(true);
  if (lineGoesOn_) {
    if (lineGaveText_ && separatorBlank_) Emit(U" ");
  } else if (line_.Is(U"{JAVASCRIPT}")) {
    Emit(CrLf());
    Emit(U"{JAVASCRIPT}");
    Emit(CrLf());
  }
  line_.clear();
  lineGoesOn_ = false;
  lineGaveText_ = false;
  separatorBlank_ = true;
  state_.TableJustStarted = false;
  out_.HandOnWhenFull();
}

// Adds `text` to the result. The result ends without its last CR and the blanks before that,
// so blanks at its end, and a CR after them, are only counted until more result follows.
void HtmlPass::Emit(View text) {
  if (text.empty()) return;
  size_t keep = text.size();
  const bool cr = text[keep - 1] == Cr;
  if (cr) --keep;
  size_t blanks = 0;
  while (blanks < keep && text[keep - 1 - blanks] == Blank) ++blanks;
  keep -= blanks;
  if (keep == 0 && !heldCr_) {
    heldBlanks_ += blanks;
    heldCr_ = cr;
    return;
  }
  ReleaseHeldBlanks();
  if (keep >= HandOnSize) {
    out_.HandOn();
    next_.Put(text.substr(0, keep));
  } else {
    out_.append(text.substr(0, keep));
    out_.HandOnWhenFull();
  }
  heldBlanks_ = blanks;
  heldCr_ = cr;
}

// What was held back at the end of the result goes on: more result follows it.
void HtmlPass::ReleaseHeldBlanks() {
  while (heldBlanks_ > 0) {
    const size_t count = std::min(heldBlanks_, HandOnSize);
    out_.append(count, Blank);
    heldBlanks_ -= count;
    out_.HandOnWhenFull();
  }
  if (heldCr_) out_.push_back(Cr);
  heldCr_ = false;
}

Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table) {
  TextCollector result;
  HtmlPass pass(tagsShown, table, result);
  FeedWhole(source, pass);
  return std::move(result.text);
}

}  // namespace sorvane
