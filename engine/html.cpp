// The HTML scanner: cuts the page into lines, renders each tag, replaces character references
// and joins the lines into the result. Every step builds its output as it goes and never looks
// at text that a replacement brought in, so the work grows with the length of the page; the
// page comes in pieces and the result goes on a line at a time.
#include "html.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "hexcodes.h"
#include "tags.h"

namespace sorvane {
namespace {

// The most characters between "&#" and ";" that the numeric pass reads.
constexpr size_t MaxNumericReferenceDigits = 3;
// The longest name between "&" and ";" that is looked up.
constexpr size_t MaxReferenceNameLength = 10;
// How much result is gathered before it is handed on: a few pages of text, few enough calls.
constexpr size_t HandOnSize = size_t{16} * 1024;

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

// The character that a numeric reference's body gives, appended to `out`, when its number names
// one.
bool AppendNumericReplacement(View digits, Text& out) {
  const long long code = ShortReferenceNumber(digits);
  if (!IsScalarValue(code)) return false;
  out += CharacterWithCode(code);
  return true;
}

// The first ";" at or after a position, for positions that only move forward.
class SemicolonFinder {
 public:
  explicit SemicolonFinder(View text) : text_(text) {}
  size_t From(size_t position) {
    if (!found_ || (at_ != npos && at_ < position)) {
      at_ = FindCharacter(text_, U';', position);
      found_ = true;
    }
    return at_;
  }

 private:
  View text_;
  size_t at_ = 0;
  bool found_ = false;
};

// The first `opener` at or after `from`, or npos.
size_t FindOpener(View line, View opener, size_t from) {
  for (size_t at = FindCharacter(line, opener[0], from); at != npos;
       at = FindCharacter(line, opener[0], at + 1)) {
    if (line.substr(at, opener.size()) == opener) return at;
  }
  return npos;
}

// Replaces the references of `line`: `opener`, a body of at most `maxLength` characters and the
// first ";" after the opener. `replace` appends to its text what takes the place of a reference
// with that body and returns true, or returns false to leave the reference. A reference left,
// or one with a longer body, stays as it is and the search goes on just after its "&"; behind an
// opener without a ";" the line stays as it is. Text that a replacement brings in is not
// searched again. The result is built in `out`; a line without any opener is its own result.
template <typename Replace>
View ReplaceReferences(View line, View opener, size_t maxLength, const Replace& replace,
                       Text& out) {
  size_t amp = FindOpener(line, opener, 0);
  if (amp == npos) return line;
  out.clear();
  SemicolonFinder semicolons(line);
  size_t at = 0;
  for (; amp != npos; amp = FindOpener(line, opener, at)) {
    const size_t body = amp + opener.size();
    const size_t semicolon = semicolons.From(body);
    if (semicolon == npos) break;
    out += line.substr(at, amp - at);
    at = amp + 1;
    if (semicolon - body <= maxLength && replace(line.substr(body, semicolon - body), out)) {
      at = semicolon + 1;
    } else {
      out += line[amp];
    }
  }
  out += line.substr(at);
  return out;
}

// Empties `buffer`, keeping its room unless a huge line made it huge.
void Empty(Text& buffer) {
  if (buffer.capacity() > KeptCapacity) {
    Text().swap(buffer);
  } else {
    buffer.clear();
  }
}

// `line` without the blanks at its two ends.
View WithoutEndBlanks(View line) {
  size_t start = 0;
  size_t end = line.size();
  while (start < end && line[start] == Blank) ++start;
  while (end > start && line[end - 1] == Blank) --end;
  return line.substr(start, end - start);
}

}  // namespace

HtmlPass::HtmlPass(bool tagsShown, const CharacterNameTable& table, TextSink& next)
    : tagsShown_(tagsShown), table_(table), next_(next) {}

// A source line ends at a line feed; a CR directly before it belongs to the break. The line
// after the last line feed is the page's last line.
void HtmlPass::Put(View piece) {
  size_t at = 0;
  if (!partial_.empty()) {
    const size_t lf = FindCharacter(piece, Lf, 0);
    if (lf == npos) {
      partial_ += piece;
      return;
    }
    partial_ += piece.substr(0, lf);
    TakeLine(partial_, false);
    Empty(partial_);
    at = lf + 1;
  }
  for (size_t lf = FindCharacter(piece, Lf, at); lf != npos; lf = FindCharacter(piece, Lf, at)) {
    TakeLine(piece.substr(at, lf - at), false);
    at = lf + 1;
  }
  partial_ += piece.substr(at);
  Flush();
}

void HtmlPass::Finish() {
  TakeLine(partial_, true);
  Empty(partial_);
  // The blanks at the end of the result, and a CR after them, are dropped.
  heldBlanks_ = 0;
  heldCr_ = false;
  Flush();
  next_.Finish();
}

// Takes the next source line, without its line feed; `last` says it is the page's last line.
// A tag without its ">" on the line takes in the following source lines, each behind one blank
// and without the blanks at its ends, until its ">" comes; at the end of the page the "<" and
// the rest stay as text. The line so made ends once its tags are rendered.
void HtmlPass::TakeLine(View line, bool last) {
  if (!last && !line.empty() && line.back() == Cr) line.remove_suffix(1);
  line = WithoutEndBlanks(line);
  const bool continued = !waiting_.empty();
  size_t searched = 0;  // the tag waiting has no ">" before this
  if (continued) {
    searched = waiting_.size();
    waiting_ += Blank;
    waiting_ += line;
    line = waiting_;
  }
  const size_t open = ScanTags(line, searched);
  if (open != npos && !last) {
    if (continued) {
      waiting_.erase(0, open);
    } else {
      waiting_.assign(line.substr(open));
    }
    return;
  }
  if (open != npos) scanned_ += line.substr(open);
  Empty(waiting_);
  EndLine();
}

// Renders the tags of `text` into the line being scanned, with the text between them, up to
// the first "<" that has no ">" after it; returns where that "<" is, or npos when every "<"
// closes. The first ">" comes no earlier than `closeFrom`.
size_t HtmlPass::ScanTags(View text, size_t closeFrom) {
  size_t at = 0;
  for (;;) {
    const size_t open = FindCharacter(text, U'<', at);
    if (open == npos) break;
    const size_t close = FindCharacter(text, U'>', std::max(open + 1, closeFrom));
    scanned_ += text.substr(at, open - at);
    if (close == npos) return open;
    RenderTag(TagText(text.substr(open + 1, close - open - 1)), state_, tagsShown_, rendered_);
    scanned_ += rendered_.Replacement;
    at = close + 1;
    if (rendered_.Indent) {
      while (at < text.size() && text[at] == Blank) ++at;
      scanned_.append(static_cast<size_t>(state_.ListLevel), Tab);
    }
    if (rendered_.EndsLine) separatorBlank_ = false;
  }
  scanned_ += text.substr(at);
  return npos;
}

// The tag text in lower case, as the tag rules read it; most tags are so already.
View HtmlPass::TagText(View tag) {
  if (IsInLowerCase(tag)) return tag;
  lowered_ = InLowerCase(tag);
  return lowered_;
}

// Replaces the references of the line scanned and adds it to the result: with a blank after
// it unless a tag ended it; inside a script only the script's marker, on a line of its own.
void HtmlPass::EndLine() {
  // Numeric references first: an "&" that one gives can begin a named reference.
  View line = ReplaceReferences(scanned_, U"&#", MaxNumericReferenceDigits,
                                AppendNumericReplacement, numeric_);
  line = ReplaceReferences(
      line, U"&", MaxReferenceNameLength,
      [this](View name, Text& out) { return AppendNamedReplacement(name, out); }, named_);
  if (!state_.InScript) {
    if (!line.empty()) {
      Emit(line);
      if (separatorBlank_) Emit(U" ");
    }
  } else if (line == U"{JAVASCRIPT}") {
    Emit(CrLf());
    Emit(line);
    Emit(CrLf());
  }
  for (Text* buffer : {&scanned_, &numeric_, &named_, &lowered_, &rendered_.Replacement}) {
    Empty(*buffer);
  }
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
  text = HtmlToText(text, store.ShowTagsOption == "y", table);
}

}  // namespace sorvane
