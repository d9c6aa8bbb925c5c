// The HTML scanner: cuts the page into lines, renders each tag, replaces character references
// and joins the lines into the result. Every step builds its output as it goes and never looks
// at text that a replacement brought in, so the work grows with the length of the page. The page
// comes in pieces and each line is scanned as it comes; what waits for something later (a line's
// result for its end, a tag for its ">") is held in as few bytes as it can be.
#include "html/html.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "hexcodes/hexcodes.h"
#include "html/layout/browserlayout.h"
#include "html/references.h"
#include "html/tags.h"

namespace sorvane {
namespace {

// The most characters between "&#" and ";" that the numeric pass reads.
constexpr size_t MaxNumericReferenceDigits = 3;
// The longest name between "&" and ";" that is looked up.
constexpr size_t MaxReferenceNameLength = 10;
// How much result is gathered before it is handed on: a few pages of text, few enough calls.
constexpr size_t HandOnSize = size_t{16} * 1024;

// A tag this long is held a byte a character when it can be (FitsInBytes).
constexpr size_t NarrowTagLength = size_t{64} * 1024;
// A part of a tag is handed on in pieces of this many characters.
constexpr size_t PartPieceLength = 4096;

// A buffer that a line longer than this has grown gives its memory back once the line is done.
constexpr size_t KeptCapacity = size_t{64} * 1024;

constexpr size_t npos = std::u32string_view::npos;

using View = std::u32string_view;

bool IsHexMark(char32_t ch) {
  return ch == U'x' || ch == U'X';
}

// The number written in a short numeric reference: blanks are passed over, a sign may lead,
// "x" makes it hexadecimal, and reading stops at the first character that cannot go on;
// no digit at all gives 0.
long long ShortReferenceNumber(View digits) {
  long long number = 0;
  int base = 10;
  bool negative = false;
  bool started = false;  // a sign, an "x" or a digit has been read
  for (char32_t ch : digits) {
    if (ch == Blank) continue;
    if (!started && (ch == U'-' || ch == U'+')) {
      negative = ch == U'-';
    } else if (!started && base == 10 && IsHexMark(ch)) {
      base = 16;
    } else if (const int value = DigitValue(ch, base); value >= 0) {
      number = number * base + value;
    } else {
      break;
    }
    started = true;
  }
  return negative ? -number : number;
}

}  // namespace

// A name that is "#" and a decimal number, or "#x" and a hexadecimal one; -1 for any other.
long long NumberName(View name) {
  if (name.size() < 2 || name[0] != U'#') return -1;
  const bool hex = IsHexMark(name[1]);
  const int base = hex ? 16 : 10;
  const size_t first = hex ? 2 : 1;
  if (first == name.size()) return -1;
  long long number = 0;
  for (size_t i = first; i < name.size(); ++i) {
    const int value = DigitValue(name[i], base);
    if (value < 0) return -1;
    number = number * base + value;
  }
  return number;
}

namespace {

// The character that a numeric reference's body gives, appended to `out`, when its number names
// one.
bool AppendNumericReplacement(View digits, Text& out) {
  const long long code = ShortReferenceNumber(digits);
  if (!IsScalarValue(code)) return false;
  out += CharacterWithCode(code);
  return true;
}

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

// ---- References

template <typename Replace, typename Out>
void HtmlPass::References::Take(View text, const Replace& replace, const Out& out) {
  if (waiting_.empty()) {
    const size_t rest = Decide(text, false, replace, out);
    if (rest < text.size()) waiting_.assign(text.substr(rest));
    return;
  }
  // Enough of the text is joined to what waits to decide on all of it; the rest is read where
  // it stands.
  const size_t waited = waiting_.size();
  const size_t joined = std::min(text.size(), opener_.size() + maxLength_ + 1);
  waiting_.append(text.substr(0, joined));
  const size_t rest = Decide(waiting_, false, replace, out);
  if (joined < text.size() && rest >= waited) {
    waiting_.clear();
    text.remove_prefix(rest - waited);
    const size_t restOfText = Decide(text, false, replace, out);
    if (restOfText < text.size()) waiting_.assign(text.substr(restOfText));
    return;
  }
  waiting_.erase(0, rest);
}

template <typename Replace, typename Out>
void HtmlPass::References::EndLine(const Replace& replace, const Out& out) {
  if (waiting_.empty()) return;
  Decide(waiting_, true, replace, out);
  waiting_.clear();
}

// Hands on `text` with its references replaced, up to the first opener that cannot be decided
// before more of the line has come; returns where that opener is (the text's size when there is
// none). `replace` appends to its text what takes the place of a reference with a given body and
// returns true, or returns false to leave the reference. A reference left, or one whose ";" lies
// further than `maxLength_` characters behind the opener or does not come at all, stays as it is
// and the search goes on just after its "&". Text that a replacement brings in is not searched
// again.
template <typename Replace, typename Out>
size_t HtmlPass::References::Decide(View text, bool lineEnd, const Replace& replace,
                                    const Out& out) {
  size_t at = 0;    // handed on up to here
  size_t from = 0;  // the search for an opener goes on here
  for (size_t amp = FindCharacter(text, opener_[0], from); amp != npos;
       amp = FindCharacter(text, opener_[0], from)) {
    const size_t body = amp + opener_.size();
    const size_t bodyEnd = body + maxLength_ + 1;  // (the ";" lies before this)
    if (!lineEnd && bodyEnd > text.size()) {
      out(text.substr(at, amp - at));
      return amp;
    }
    from = amp + 1;
    if (text.substr(amp, opener_.size()) != opener_) continue;
    const size_t semicolon =
        FindCharacter(text.substr(0, std::min(bodyEnd, text.size())), U';', body);
    if (semicolon == npos) continue;
    replaced_.clear();
    if (!replace(text.substr(body, semicolon - body), replaced_)) continue;
    out(text.substr(at, amp - at));
    out(replaced_);
    at = from = semicolon + 1;
  }
  out(text.substr(at));
  return text.size();
}

// ---- The pass

HtmlPass::HtmlPass(bool tagsShown, const CharacterNameTable& table, TextSink& next)
    : tagsShown_(tagsShown),
      table_(table),
      next_(next),
      numeric_(U"&#", MaxNumericReferenceDigits),
      named_(U"&", MaxReferenceNameLength) {}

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
  Flush();
}

void HtmlPass::Finish() {
  EndSourceLine(true);
  // The blanks at the end of the result, and a CR after them, are dropped.
  heldBlanks_ = 0;
  heldCr_ = false;
  Flush();
  next_.Finish();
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
    if (narrowTag_.empty()) {
      TakeScanned(tag_);
    } else {
      TakeTagPart(std::u8string_view(narrowTag_), false);
    }
    Empty(tag_);
    std::u8string().swap(narrowTag_);
    wideTag_ = false;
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

// Adds to the tag held. A long one whose characters all lie below 256 is held a byte each.
void HtmlPass::AppendToTag(View text) {
  if (!narrowTag_.empty()) {
    if (FitsInBytes(text)) {
      for (const char32_t ch : text) narrowTag_.push_back(static_cast<char8_t>(ch));
      return;
    }
    tag_.assign(narrowTag_.begin(), narrowTag_.end());
    std::u8string().swap(narrowTag_);
    wideTag_ = true;
  }
  tag_ += text;
  if (!wideTag_ && tag_.size() >= NarrowTagLength) {
    if (FitsInBytes(tag_)) {
      narrowTag_.assign(tag_.begin(), tag_.end());
      Text().swap(tag_);
    } else {
      wideTag_ = true;
    }
  }
}

// Renders the tag held, once its ">" has come.
void HtmlPass::RenderHeldTag() {
  if (narrowTag_.empty()) {
    RenderTagText(View(tag_));
  } else {
    // in lower case in place; a character below 256 has its small letter there too
    char32_t piece[PartPieceLength];
    for (size_t at = 0; at < narrowTag_.size(); at += PartPieceLength) {
      const size_t n = std::min(PartPieceLength, narrowTag_.size() - at);
      std::copy_n(narrowTag_.begin() + static_cast<std::ptrdiff_t>(at), n, piece);
      const Text lower = InLowerCase(View(piece, n));
      for (size_t k = 0; k < n; ++k) narrowTag_[at + k] = static_cast<char8_t>(lower[k]);
    }
    RenderTagText(std::u8string_view(narrowTag_));
    std::u8string().swap(narrowTag_);
  }
  Empty(tag_);
  wideTag_ = false;
}

// Renders a tag, its text read in lower case. A tag that indents has the blanks after it on its
// line replaced by tabs to the list level.
template <typename Tag>
void HtmlPass::RenderTagText(Tag tag) {
  if constexpr (std::is_same_v<Tag, View>) {
    if (!IsInLowerCase(tag)) {
      lowered_ = InLowerCase(tag);
      tag = lowered_;
    }
  }
  RenderTag(tag, state_, tagsShown_, rendered_);
  const View replacement = rendered_.Replacement;
  if (rendered_.PartAt == npos) {
    TakeScanned(replacement);
  } else {
    TakeScanned(replacement.substr(0, rendered_.PartAt));
    TakeTagPart(tag.substr(rendered_.PartBegin, rendered_.PartLength), rendered_.PartInUpperCase);
    TakeScanned(replacement.substr(rendered_.PartAt));
  }
  Empty(lowered_);
  Empty(rendered_.Replacement);
  if (rendered_.Indent) {
    skipBlanks_ = true;
    TakeRepeated(Tab, static_cast<size_t>(state_.ListLevel),
                 [this](View tabs) { TakeScanned(tabs); });
  }
  if (rendered_.EndsLine) separatorBlank_ = false;
}

// A part of the tag text that its replacement shows, a few thousand characters at a time.
template <typename Tag>
void HtmlPass::TakeTagPart(Tag part, bool inUpperCase) {
  if constexpr (std::is_same_v<Tag, View>) {
    if (!inUpperCase) {
      TakeScanned(part);
      return;
    }
  }
  char32_t piece[PartPieceLength];
  for (size_t at = 0; at < part.size(); at += PartPieceLength) {
    const size_t n = std::min(PartPieceLength, part.size() - at);
    std::copy_n(part.begin() + static_cast<std::ptrdiff_t>(at), n, piece);
    TakeScanned(inUpperCase ? View(InUpperCase(View(piece, n))) : View(piece, n));
  }
}

// Text of the line scanned, its tags rendered, gathered so that its references are replaced a
// stretch at a time.
void HtmlPass::TakeScanned(View text) {
  if (text.empty()) return;
  scanned_ += text;
  if (scanned_.size() >= HandOnSize) ReplaceReferences(false);
}

// Replaces the references of the text gathered: numeric ones first (an "&" that one gives can
// begin a named reference), then named ones. `lineEnd`: the line ends behind it.
void HtmlPass::ReplaceReferences(bool lineEnd) {
  const auto named = [this](View name, Text& out) { return AppendNamedReplacement(name, out); };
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
  if (out_.size() >= HandOnSize) Flush();
}

// The table's value; else the character that a numeric name gives; else a no-break space, or a
// readable marker when tags are shown.
bool HtmlPass::AppendNamedReplacement(View name, Text& out) const {
  if (const Text* value = FindCharacterName(table_, name)) {
    out += *value;
  } else if (const long long code = NumberName(name); IsScalarValue(code)) {
    out += CharacterWithCode(code);
  } else if (tagsShown_) {
    out += U"{SIGN: ";
    out += name;
    out += U"}";
  } else {
    out += AnsiChar(160);
  }
  return true;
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
    Flush();
    next_.Put(text.substr(0, keep));
  } else {
    out_ += text.substr(0, keep);
    if (out_.size() >= HandOnSize) Flush();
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
    if (out_.size() >= HandOnSize) Flush();
  }
  if (heldCr_) out_ += Cr;
  heldCr_ = false;
}

void HtmlPass::Flush() {
  if (out_.empty()) return;
  next_.Put(out_);
  out_.clear();
}

Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table) {
  TextCollector result;
  HtmlPass pass(tagsShown, table, result);
  FeedWhole(source, pass);
  return std::move(result.text);
}

void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table) {
  if (store.HexOption == "X") DecodeHexCodesHtml(text);
  text = store.UsesBrowserLayout() ? BrowserLayoutToText(text, store.ShowsTags(), table)
                                   : HtmlToText(text, store.ShowTagsOption == "y", table);
}

}  // namespace sorvane
