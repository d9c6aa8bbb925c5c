// The browser layout. A tokeniser reads the page a character at a time where it must (tags,
// references, comments, the end of a script) and in runs where it can (text); each start tag,
// end tag and run of text goes to the layout, which keeps the open elements on a stack and
// writes lines through a composer: the page's, or while a table is held, one for each cell.
#include "html/layout/browserlayout.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "html/layout/composer.h"
#include "html/layout/elements.h"
#include "html/layout/linktargets.h"
#include "html/layout/tablelayout.h"
#include "html/references.h"
#include "html/tags.h"
#include "text/ascii.h"

namespace sorvane {
namespace {

using View = std::u32string_view;
constexpr size_t npos = View::npos;

// How much result is gathered before it is handed on.
constexpr size_t HandOnSize = size_t{16} * 1024;
// A tag keeps this many characters of its text; the rest only counts towards its end.
constexpr size_t TagLimit = size_t{1} << 20;
// A reference's name is at most this long.
constexpr size_t MaxReferenceLength = 40;
// The held tables together hold at most this many characters; then the outermost one is laid
// out unaligned as it comes.
constexpr size_t HeldTableLimit = size_t{4} * 1024 * 1024;
// Tables nest this deep and elements this deep before deeper ones are no longer held or counted.
constexpr size_t MaxHeldTables = 16;
constexpr size_t MaxOpenElements = 4096;
// A title and an attribute value keep this many characters.
constexpr size_t TextLimit = size_t{64} * 1024;
// The largest span of a cell.
constexpr int MaxColSpan = 1000;
constexpr int MaxRowSpan = 65534;
// The rule that a horizontal line is.
constexpr size_t RuleLength = 60;

bool IsAsciiLetter(char32_t ch) {
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

bool IsAsciiDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

View Trimmed(View text) {
  while (!text.empty() && IsAsciiWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// `text` with each run of white space one blank, none at its ends.
Text Collapsed(View text) {
  Text out;
  bool space = false;
  for (const char32_t ch : text) {
    if (IsAsciiWhiteSpace(ch)) {
      space = !out.empty();
      continue;
    }
    if (space) out += Blank;
    space = false;
    out += ch;
  }
  return out;
}

// The lower-case ASCII name at the start of a tag's text.
std::string TagName(View tag) {
  std::string name;
  for (const char32_t ch : tag) {
    if (IsAsciiWhiteSpace(ch) || ch == U'/' || ch == U'>') break;
    if (name.size() > 16) return std::string();  // longer than any name the layout knows
    name += static_cast<char>(ch < 128 ? AsciiLower(ch) : U'?');
  }
  return name;
}

// A tag's attribute as written, its references not yet replaced: quoted by double or single
// quotes or unquoted; an attribute given without a value is there with an empty one.
std::optional<View> RawAttribute(View tag, std::string_view lowerName) {
  size_t at = 0;
  while (at < tag.size() && !IsAsciiWhiteSpace(tag[at]) && tag[at] != U'/') ++at;
  while (at < tag.size()) {
    while (at < tag.size() && (IsAsciiWhiteSpace(tag[at]) || tag[at] == U'/')) ++at;
    const size_t name = at;
    while (at < tag.size() && !IsAsciiWhiteSpace(tag[at]) && tag[at] != U'/' && tag[at] != U'=' &&
           (at == name || tag[at] != U'>'))
      ++at;
    if (at == name) {
      ++at;
      continue;
    }
    const bool match = at - name == lowerName.size() && HoldsWordAt(tag, name, lowerName);
    size_t look = at;
    while (look < tag.size() && IsAsciiWhiteSpace(tag[look])) ++look;
    View value;
    if (look < tag.size() && tag[look] == U'=') {
      ++look;
      while (look < tag.size() && IsAsciiWhiteSpace(tag[look])) ++look;
      if (look < tag.size() && (tag[look] == U'"' || tag[look] == U'\'')) {
        const char32_t quote = tag[look];
        const size_t close = FindCharacter(tag, quote, look + 1);
        const size_t end = close == npos ? tag.size() : close;
        value = tag.substr(look + 1, end - look - 1);
        at = close == npos ? tag.size() : close + 1;
      } else {
        size_t end = look;
        while (end < tag.size() && !IsAsciiWhiteSpace(tag[end])) ++end;
        value = tag.substr(look, end - look);
        at = end;
      }
    }
    if (match) return value;
  }
  return std::nullopt;
}

// A whole number as an attribute gives it: blanks, a sign and digits; nothing without a digit.
std::optional<long long> NumberIn(View text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == U'-' || text[0] == U'+')) {
    negative = text[0] == U'-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsAsciiDigit(text[0])) return std::nullopt;
  long long number = 0;
  for (const char32_t ch : text) {
    if (!IsAsciiDigit(ch)) break;
    if (number < 1000000000000LL) number = number * 10 + static_cast<long long>(ch - U'0');
  }
  return negative ? -number : number;
}

Text Roman(long long number, bool capitals) {
  static constexpr std::pair<int, std::u32string_view> Digits[] = {
      {1000, U"m"}, {900, U"cm"}, {500, U"d"}, {400, U"cd"}, {100, U"c"}, {90, U"xc"}, {50, U"l"},
      {40, U"xl"},  {10, U"x"},   {9, U"ix"},  {5, U"v"},    {4, U"iv"},  {1, U"i"}};
  Text out;
  for (const auto& [value, digits] : Digits) {
    while (number >= value) {
      out += digits;
      number -= value;
    }
  }
  return capitals ? InUpperCase(out) : out;
}

Text Alphabetic(long long number, bool capitals) {
  Text out;
  while (number > 0) {
    --number;
    out.insert(out.begin(), static_cast<char32_t>((capitals ? U'A' : U'a') + number % 26));
    number /= 26;
  }
  return out;
}

// An item's number as its list's type writes it.
Text ItemNumber(long long number, char32_t type) {
  if (number > 0 && (type == U'a' || type == U'A')) return Alphabetic(number, type == U'A');
  if (number > 0 && number < 4000 && (type == U'i' || type == U'I')) {
    return Roman(number, type == U'I');
  }
  return DecimalText(number);
}

// The line breaks around a marker are left out.
Text WithoutLineBreaks(const Text& marker) {
  size_t begin = 0;
  while (begin < marker.size() && (marker[begin] == Cr || marker[begin] == Lf)) ++begin;
  size_t end = marker.size();
  while (end > begin && (marker[end - 1] == Cr || marker[end - 1] == Lf)) --end;
  return marker.substr(begin, end - begin);
}

// A readable marker as the tag rendering gives it for `tagText` (in lower case).
Text RenderedMarker(View tagText) {
  TagRenderState state;
  return WithoutLineBreaks(RenderTag(tagText, state, true).Replacement);
}

// The same with `part` put where the rendering shows a part of the tag text.
Text RenderedMarker(View tagText, View part) {
  TagRenderState state;
  RenderedTag rendered;
  RenderTag(tagText, state, true, rendered);
  Text marker = rendered.Replacement;
  if (rendered.PartAt != npos) {
    marker.insert(rendered.PartAt, rendered.PartInUpperCase ? InUpperCase(part) : Text(part));
  }
  return WithoutLineBreaks(marker);
}

// The level of a heading, a digit.
char32_t HeadingDigit(Element heading) {
  return U'1' + static_cast<char32_t>(static_cast<int>(heading) - static_cast<int>(Element::H1));
}

// The lines of the page.
class PageLines final : public LineTarget {
 public:
  explicit PageLines(TextSink& next) : out_(next, HandOnSize) {}
  void StartLine() override {
    if (!first_) out_.append(CrLf());
    first_ = false;
    out_.HandOnWhenFull();
  }
  void Add(View text) override {
    out_.append(text);
    out_.HandOnWhenFull();
  }
  void Finish() { out_.Finish(); }

 private:
  PieceBuffer out_;
  bool first_ = true;
};

}  // namespace

// The lines of a table's cell or caption, held until the table ends; counted, so that held
// tables stay bounded. Once its table is laid out as it comes, they go on to the composer the
// table writes to.
class HeldLines final : public LineTarget {
 public:
  using Overflow = std::function<void()>;
  HeldLines(size_t& total, size_t& table, Overflow overflow)
      : total_(total), table_(table), overflow_(std::move(overflow)) {}

  void StartLine() override {
    if (forward_ != nullptr) {
      forward_->ForeignLine();
      return;
    }
    lines_.emplace_back();
  }
  void Add(View text) override {
    if (forward_ != nullptr) {
      forward_->ForeignText(text);
      return;
    }
    if (lines_.empty()) lines_.emplace_back();
    const size_t room = total_ < HeldTableLimit ? HeldTableLimit - total_ : 0;
    if (text.size() <= room) {
      Keep(text);
      return;
    }
    // (exactly at the limit, wherever the pieces of the page end)
    Keep(text.substr(0, room));
    overflow_();
    Add(text.substr(room));
  }
  void Forward(Composer& to) { forward_ = &to; }
  bool Forwarding() const { return forward_ != nullptr; }
  std::vector<Text>& Lines() { return lines_; }

 private:
  void Keep(View text) {
    lines_.back() += text;
    total_ += text.size();
    table_ += text.size();
  }

  size_t& total_;
  size_t& table_;
  Overflow overflow_;
  std::vector<Text> lines_;
  Composer* forward_ = nullptr;
};

class BrowserLayoutPass::Layout {
 public:
  Layout(bool showTags, const CharacterNameTable& names, TextSink& next)
      : showTags_(showTags), names_(names), page_(next) {
    levels_.push_back(Level{nullptr, std::make_unique<Composer>(page_)});
  }

  void Put(View piece);
  void Finish();

 private:
  enum class State {
    Data,
    Reference,
    TagOpen,
    EndTagOpen,
    InTag,
    Bang,
    BangDash,
    Comment,
    Bogus,
    Raw,     // a script, style or template: dropped up to its end tag
    RawEnd,  // a "<" in it that may begin the end tag
  };
  // Where the characters of raw text go.
  enum class RawKind { Dropped, Title, Textarea };

  struct Level {  // a composer and, for a cell or caption, the lines it holds
    std::unique_ptr<HeldLines> held;
    std::unique_ptr<Composer> composer;
  };

  struct Table {
    size_t level = 0;  // the composer level the table writes to
    bool held = true;  // laid out when it ends; otherwise as it comes
    bool rowOpen = false;
    size_t rowsBegun = 0;
    size_t cellsInRow = 0;
    size_t heldChars = 0;
    std::vector<Text> caption;
    std::vector<TableRow> rows;
  };

  struct Open {
    Element element = Element::Other;
    int wantAtEnd = 0;   // the line breaks its end asks for
    bool frame = false;  // it pushed a composer frame
    bool level = false;  // it pushed a composer level (a held cell or caption)
    bool cell = false;   // a cell or caption of the table on top of the table stack
    bool caption = false;
    bool structure = false;  // a cell holding lists, tables, preformatted text or quotes
    int colSpan = 1;
    int rowSpan = 1;
    bool table = false;  // it pushed a table
    bool pre = false;
    bool list = false;
    bool link = false;
    long long next = 1;  // an ordered list: the number of its next item
    int step = 1;
    char32_t type = U'1';
  };

  Composer& Top() { return *levels_.back().composer; }

  // Tokeniser.
  size_t TakeData(View piece, size_t at);
  size_t TakeReference(View piece, size_t at);
  size_t TakeTag(View piece, size_t at);
  size_t TakeComment(View piece, size_t at);
  size_t TakeRaw(View piece, size_t at);
  size_t TakeRawEnd(View piece, size_t at);
  void EndReference();
  void TextOut(View text);
  void TagDone();
  Text Attribute(View tag, std::string_view name) const;
  Text Decoded(View text) const;
  bool DecodeReference(View name, Text& out) const;

  // Layout.
  void Text_(View text);
  void StartTag(Element element, View tag);
  void EndTag(Element element);
  void Push(Open open);
  void PopTo(size_t index);
  void PopOne();
  // The index of the nearest open `element` above any of `stops`, or npos.
  size_t FindOpen(Element element, std::initializer_list<Element> stops) const;
  void CloseIfOpen(Element element, std::initializer_list<Element> stops);
  void CloseParagraph();
  void Block(Element element, View tag);
  void StartList(Element element, View tag);
  void StartItem(View tag);
  void StartLink(View tag);
  void EndLink();
  void StartImage(View tag);
  void Title(View title);
  void StartTable();
  void StartRow();
  void StartCell(Element element, View tag);
  void StartCaption();
  void EndCell(const Open& open);
  void EndTable();
  void Overflow();
  void StreamTable(Table& table);
  void MarkCellStructure();
  size_t ListDepth() const;

  const bool showTags_;
  const CharacterNameTable& names_;
  PageLines page_;

  // Tokeniser state.
  State state_ = State::Data;
  State afterReference_ = State::Data;
  Text reference_;  // "&" and the name after it
  Text tag_;        // the text of the tag being read, after its "<" (and "/")
  bool endTag_ = false;
  bool tagCut_ = false;  // longer than TagLimit
  char32_t quote_ = 0;
  bool afterEquals_ = false;
  int dashes_ = 0;
  RawKind rawKind_ = RawKind::Dropped;
  std::string rawName_;  // the element whose end tag ends the raw text
  Text rawEnd_;          // what may begin that end tag
  Text title_;
  size_t titleKept_ = 0;  // its characters but CRs, at most TextLimit
  bool titleDone_ = false;

  // Layout state.
  std::vector<Level> levels_;
  std::vector<Open> open_;
  size_t unpushed_ = 0;       // elements beyond MaxOpenElements
  std::deque<Table> tables_;  // (a deque: the held lines count into their table in place)
  size_t heldTotal_ = 0;
  bool inHead_ = false;
  // White space has come in the head: it is dropped if a tag ends the head, and goes before the
  // text that ends it, whatever pieces the two came in.
  bool headWhite_ = false;
  int preDepth_ = 0;
  LinkTargets targets_;
  bool linkOpen_ = false;
  Text linkTarget_;
  Text linkText_;
  bool linkTextFits_ = true;
};

// ---- Tokeniser

void BrowserLayoutPass::Layout::Put(View piece) {
  size_t at = 0;
  while (at < piece.size()) {
    switch (state_) {
      case State::Data:
        at = TakeData(piece, at);
        break;
      case State::Reference:
        at = TakeReference(piece, at);
        break;
      case State::TagOpen: {
        const char32_t ch = piece[at];
        if (IsAsciiLetter(ch)) {
          state_ = State::InTag;
          endTag_ = false;
        } else if (ch == U'/') {
          state_ = State::EndTagOpen;
          ++at;
        } else if (ch == U'!') {
          state_ = State::Bang;
          ++at;
        } else if (ch == U'?') {
          state_ = State::Bogus;
          ++at;
        } else {
          state_ = State::Data;
          TextOut(U"<");
        }
        break;
      }
      case State::EndTagOpen:
        if (IsAsciiLetter(piece[at])) {
          state_ = State::InTag;
          endTag_ = true;
        } else {
          state_ = State::Data;
          TextOut(U"</");
        }
        break;
      case State::InTag:
        at = TakeTag(piece, at);
        break;
      case State::Bang:
        state_ = piece[at] == U'-' ? State::BangDash : State::Bogus;
        if (piece[at] == U'-') ++at;
        break;
      case State::BangDash:
        if (piece[at] == U'-') {
          state_ = State::Comment;
          dashes_ = 0;
          ++at;
        } else {
          state_ = State::Bogus;
        }
        break;
      case State::Comment:
        at = TakeComment(piece, at);
        break;
      case State::Bogus: {
        const size_t close = FindCharacter(piece, U'>', at);
        if (close == npos) return;
        state_ = State::Data;
        at = close + 1;
        break;
      }
      case State::Raw:
        at = TakeRaw(piece, at);
        break;
      case State::RawEnd:
        at = TakeRawEnd(piece, at);
        break;
    }
  }
}

// Text up to the next "<" or "&".
size_t BrowserLayoutPass::Layout::TakeData(View piece, size_t at) {
  size_t end = at;
  while (end < piece.size() && piece[end] != U'<' && piece[end] != U'&') ++end;
  if (end > at) TextOut(piece.substr(at, end - at));
  if (end == piece.size()) return end;
  if (piece[end] == U'<') {
    state_ = State::TagOpen;
  } else {
    state_ = State::Reference;
    afterReference_ = State::Data;
    reference_ = U"&";
  }
  return end + 1;
}

// A reference: "&", a name of letters, digits and "#", and ";". Anything else ends it as text.
size_t BrowserLayoutPass::Layout::TakeReference(View piece, size_t at) {
  while (at < piece.size()) {
    const char32_t ch = piece[at];
    if (ch == U';') {
      EndReference();
      return at + 1;
    }
    const bool nameChar =
        IsAsciiLetter(ch) || IsAsciiDigit(ch) || (ch == U'#' && reference_.size() == 1);
    if (!nameChar || reference_.size() > MaxReferenceLength) {
      state_ = afterReference_;
      const Text text = std::move(reference_);
      reference_.clear();
      TextOut(text);
      return at;
    }
    reference_ += ch;
    ++at;
  }
  return at;
}

void BrowserLayoutPass::Layout::EndReference() {
  state_ = afterReference_;
  Text out;
  if (!DecodeReference(View(reference_).substr(1), out)) {
    out = reference_;
    out += U';';
  }
  reference_.clear();
  TextOut(out);
}

// The character (or text) a reference's name stands for: a number, or a name of the table. An
// unknown name is a readable marker with format tags shown, else left as it is written.
bool BrowserLayoutPass::Layout::DecodeReference(View name, Text& out) const {
  if (name.empty()) return false;
  if (name[0] == U'#') {
    const long long code = NumberName(name);
    if (!IsScalarValue(code)) return false;
    out = Text(1, CharacterWithCode(code));
    return true;
  }
  if (const Text* value = FindCharacterName(names_, name)) {
    out = *value;
    return true;
  }
  if (!showTags_) return false;
  out = U"{SIGN: ";
  out += name;
  out += U"}";
  return true;
}

// `text` with its references replaced, as an attribute's value is read.
Text BrowserLayoutPass::Layout::Decoded(View text) const {
  Text out;
  size_t at = 0;
  for (size_t amp = FindCharacter(text, U'&', 0); amp != npos;
       amp = FindCharacter(text, U'&', at)) {
    out += text.substr(at, amp - at);
    size_t end = amp + 1;
    while (end < text.size() && end - amp <= MaxReferenceLength &&
           (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) ||
            (text[end] == U'#' && end == amp + 1)))
      ++end;
    Text replaced;
    if (end < text.size() && text[end] == U';' &&
        DecodeReference(text.substr(amp + 1, end - amp - 1), replaced)) {
      out += replaced;
      at = end + 1;
    } else {
      out += U'&';
      at = amp + 1;
    }
  }
  out += text.substr(at);
  return out;
}

namespace {

// The length of the front of `text` that holds `count` characters, its CRs not counted: a text
// with CR LF breaks and its twin with LF breaks keep the same characters.
size_t FrontLength(View text, size_t count) {
  size_t at = 0;
  for (size_t counted = 0; at < text.size() && counted < count; ++at) {
    if (text[at] != Cr) ++counted;
  }
  return at;
}

size_t CountWithoutCrs(View text) {
  return text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), Cr));
}

}  // namespace

Text BrowserLayoutPass::Layout::Attribute(View tag, std::string_view name) const {
  const auto raw = RawAttribute(tag, name);
  if (!raw) return Text();
  return Decoded(raw->substr(0, FrontLength(*raw, TextLimit)));
}

// A tag's text up to its ">"; a ">" inside a quoted value does not end it.
size_t BrowserLayoutPass::Layout::TakeTag(View piece, size_t at) {
  const size_t from = at;
  while (at < piece.size()) {
    const char32_t ch = piece[at];
    if (quote_ != 0) {
      if (ch == quote_) quote_ = 0;
    } else if (ch == U'>') {
      break;
    } else if (afterEquals_ && (ch == U'"' || ch == U'\'')) {
      quote_ = ch;
      afterEquals_ = false;
    } else if (ch == U'=') {
      afterEquals_ = true;
    } else if (!IsAsciiWhiteSpace(ch)) {
      afterEquals_ = false;
    }
    ++at;
  }
  const size_t room = tag_.size() < TagLimit ? TagLimit - tag_.size() : 0;
  if (at - from > room) tagCut_ = true;
  tag_.append(piece.substr(from, std::min(at - from, room)));
  if (at == piece.size()) return at;
  TagDone();
  return at + 1;
}

// A comment ends at the first "-->" after its "<!--".
size_t BrowserLayoutPass::Layout::TakeComment(View piece, size_t at) {
  while (at < piece.size()) {
    const char32_t ch = piece[at++];
    if (ch == U'>' && dashes_ >= 2) {
      state_ = State::Data;
      return at;
    }
    dashes_ = ch == U'-' ? dashes_ + 1 : 0;
  }
  return at;
}

size_t BrowserLayoutPass::Layout::TakeRaw(View piece, size_t at) {
  if (rawKind_ != RawKind::Dropped) {
    size_t end = at;
    while (end < piece.size() && piece[end] != U'<' && piece[end] != U'&') ++end;
    if (end > at) TextOut(piece.substr(at, end - at));
    if (end == piece.size()) return end;
    if (piece[end] == U'&') {
      state_ = State::Reference;
      afterReference_ = State::Raw;
      reference_ = U"&";
      return end + 1;
    }
    at = end;
  } else {
    at = FindCharacter(piece, U'<', at);
    if (at == npos) return piece.size();
  }
  state_ = State::RawEnd;
  rawEnd_ = U"<";
  return at + 1;
}

// After a "<" in raw text: "/", the element's name in any case, and white space, "/" or ">"
// end it; anything else is more of the raw text.
size_t BrowserLayoutPass::Layout::TakeRawEnd(View piece, size_t at) {
  while (at < piece.size()) {
    const char32_t ch = piece[at];
    const size_t got = rawEnd_.size();  // "<", then "/", then the name's letters
    bool fits = false;
    if (got == 1) {
      fits = ch == U'/';
    } else if (got - 2 < rawName_.size()) {
      fits = ch < 128 && AsciiLower(ch) == static_cast<char32_t>(rawName_[got - 2]);
    } else if (IsAsciiWhiteSpace(ch) || ch == U'/' || ch == U'>') {
      // the end tag: read on as a tag
      tag_.assign(rawEnd_.begin() + 2, rawEnd_.end());
      rawEnd_.clear();
      state_ = State::InTag;
      endTag_ = true;
      quote_ = 0;
      afterEquals_ = false;
      return at;
    }
    if (!fits) {
      state_ = State::Raw;
      if (rawKind_ != RawKind::Dropped) TextOut(rawEnd_);
      rawEnd_.clear();
      return at;
    }
    rawEnd_ += ch;
    ++at;
  }
  return at;
}

void BrowserLayoutPass::Layout::TextOut(View text) {
  if (text.empty()) return;
  if (state_ == State::Raw || afterReference_ == State::Raw) {
    if (state_ == State::Raw || state_ == State::Reference) {
      if (rawKind_ == RawKind::Title) {
        const View taken = text.substr(0, FrontLength(text, TextLimit - titleKept_));
        title_ += taken;
        titleKept_ += CountWithoutCrs(taken);
      } else if (rawKind_ == RawKind::Textarea) {
        Text_(text);
      }
      return;
    }
  }
  Text_(text);
}

void BrowserLayoutPass::Layout::TagDone() {
  state_ = State::Data;
  quote_ = 0;
  afterEquals_ = false;
  tagCut_ = false;
  // (the tag's text keeps its room for the next tag)
  const std::string name = TagName(tag_);
  const Element element = ElementNamed(name);
  if (endTag_) {
    EndTag(element);
  } else {
    StartTag(element, tag_);
  }
  tag_.clear();
}

void BrowserLayoutPass::Layout::Finish() {
  // What the page ends inside of: a tag, a reference or a "<" that may begin an end tag stays as
  // text; a comment, a declaration and raw text that is dropped are dropped.
  switch (state_) {
    case State::TagOpen:
      state_ = State::Data;
      TextOut(U"<");
      break;
    case State::EndTagOpen:
      state_ = State::Data;
      TextOut(U"</");
      break;
    case State::InTag: {
      state_ = State::Data;
      Text text = endTag_ ? Text(U"</") : Text(U"<");
      text += tag_;
      tag_.clear();
      TextOut(text);
      break;
    }
    case State::Reference: {
      const Text text = std::move(reference_);
      reference_.clear();
      state_ = afterReference_;
      TextOut(text);
      break;
    }
    case State::RawEnd: {
      state_ = State::Raw;
      const Text text = std::move(rawEnd_);
      rawEnd_.clear();
      TextOut(text);
      break;
    }
    default:
      break;
  }
  if (state_ == State::Raw && rawKind_ == RawKind::Title) Title(title_);
  state_ = State::Data;
  PopTo(0);
  while (levels_.size() > 1) {
    levels_.back().composer->Finish();
    levels_.pop_back();
  }
  Composer& page = Top();
  if (targets_.Count() > 0) {
    page.Want(2);
    page.WholeLine(U"References");
    uint32_t number = 0;
    targets_.ForEach([&](View target) {
      Text line = U"[";
      line += DecimalText(++number);
      line += U"] ";
      line += target;
      page.WholeLine(line);
    });
  }
  page.Finish();
  page_.Finish();
}

// ---- Layout

void BrowserLayoutPass::Layout::Text_(View text) {
  if (inHead_) {
    if (Trimmed(text).empty()) {
      headWhite_ = true;
      return;
    }
    inHead_ = false;
    if (std::exchange(headWhite_, false)) Text_(U" ");
  }
  if (preDepth_ > 0) {
    Top().Kept(text);
  } else {
    Top().Words(text);
  }
  if (linkOpen_ && linkTextFits_) {
    linkText_ += text;
    if (linkText_.size() > linkTarget_.size() * 2 + 16) linkTextFits_ = false;
  }
}

size_t BrowserLayoutPass::Layout::FindOpen(Element element,
                                           std::initializer_list<Element> stops) const {
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].element == element) return i;
    if (std::find(stops.begin(), stops.end(), open_[i].element) != stops.end()) return npos;
  }
  return npos;
}

void BrowserLayoutPass::Layout::CloseIfOpen(Element element, std::initializer_list<Element> stops) {
  const size_t at = FindOpen(element, stops);
  if (at != npos) PopTo(at);
}

void BrowserLayoutPass::Layout::CloseParagraph() {
  CloseIfOpen(Element::P,
              {Element::Td, Element::Th, Element::Caption, Element::Table, Element::Template});
}

void BrowserLayoutPass::Layout::Push(Open open) {
  if (open_.size() >= MaxOpenElements) {
    // too deep to be followed: its end counts for nothing, and it changes nothing at its end
    ++unpushed_;
    if (open.frame) Top().PopFrame();
    return;
  }
  if (open.pre) ++preDepth_;
  open_.push_back(open);
}

void BrowserLayoutPass::Layout::PopTo(size_t index) {
  while (open_.size() > index) PopOne();
}

void BrowserLayoutPass::Layout::PopOne() {
  const Open open = open_.back();
  open_.pop_back();
  if (open.link) EndLink();
  if (open.pre) --preDepth_;
  if (open.frame) Top().PopFrame();
  if (open.cell) EndCell(open);
  if (open.table) EndTable();
  if (showTags_) {
    if (IsHeading(open.element)) {
      Top().Words(RenderedMarker(Text(U"/h") + HeadingDigit(open.element)));
    } else if (open.element == Element::Center) {
      Top().Words(RenderedMarker(U"/center"));
    }
  }
  Top().Want(open.wantAtEnd);
}

size_t BrowserLayoutPass::Layout::ListDepth() const {
  return static_cast<size_t>(
      std::count_if(open_.begin(), open_.end(), [](const Open& o) { return o.list; }));
}

void BrowserLayoutPass::Layout::StartTag(Element element, View tag) {
  if (inHead_ && !BelongsInHead(element)) {
    inHead_ = false;
    headWhite_ = false;
  }
  switch (element) {
    case Element::Head:
      inHead_ = true;
      return;
    case Element::Body:
    case Element::Html:
    case Element::Void:
    case Element::Other:
    case Element::Tbody:
    case Element::Thead:
    case Element::Tfoot:
      if (element == Element::Tbody || element == Element::Thead || element == Element::Tfoot) {
        CloseIfOpen(Element::Tr, {Element::Table});
      }
      if (element == Element::Body) {
        inHead_ = false;
        headWhite_ = false;
      }
      return;
    case Element::Style:
    case Element::Script:
    case Element::Template:
    case Element::Title:
    case Element::Textarea: {
      state_ = State::Raw;
      rawName_ = element == Element::Style      ? "style"
                 : element == Element::Script   ? "script"
                 : element == Element::Template ? "template"
                 : element == Element::Title    ? "title"
                                                : "textarea";
      rawKind_ = element == Element::Title      ? RawKind::Title
                 : element == Element::Textarea ? RawKind::Textarea
                                                : RawKind::Dropped;
      if (element == Element::Script && showTags_) {
        Top().Want(1);
        Top().Words(RenderedMarker(U"script"));
        Top().Want(1);
      }
      if (element == Element::Title) {
        title_.clear();
        titleKept_ = 0;
      }
      if (element == Element::Textarea) {
        Top().Want(1);
        Open open;
        open.element = element;
        open.pre = true;
        open.wantAtEnd = 1;
        Push(open);
        Top().DropNextBreak();
      }
      return;
    }
    case Element::Br:
      Top().LineBreak();
      return;
    case Element::A:
      StartLink(tag);
      return;
    case Element::Img:
      StartImage(tag);
      return;
    case Element::B:
    case Element::I:
    case Element::U:
      if (showTags_) {
        Top().Words(RenderedMarker(element == Element::B   ? U"b"
                                   : element == Element::I ? U"i"
                                                           : U"u"));
      }
      return;
    case Element::Font:
      if (showTags_) Top().Words(RenderedMarker(InLowerCase(tag)));
      return;
    case Element::Input:
      if (showTags_) {
        if (const auto type = RawAttribute(tag, "type")) {
          Top().Words(RenderedMarker(U"input type=\"\"", Decoded(*type)));
        }
      }
      return;
    case Element::Select:
      return;
    case Element::Table:
      CloseParagraph();
      StartTable();
      return;
    case Element::Tr:
      StartRow();
      return;
    case Element::Td:
    case Element::Th:
      StartCell(element, tag);
      return;
    case Element::Caption:
      StartCaption();
      return;
    default:
      break;
  }
  Block(element, tag);
}

// The elements that stand on lines of their own.
void BrowserLayoutPass::Layout::Block(Element element, View tag) {
  if (ClosesParagraph(element)) CloseParagraph();
  if (element == Element::Li) {
    CloseIfOpen(Element::Li, {Element::Ul, Element::Ol, Element::Dir, Element::Menu, Element::Table,
                              Element::Td, Element::Th});
  } else if (element == Element::Dd || element == Element::Dt) {
    const size_t dd = FindOpen(Element::Dd, {Element::Dl, Element::Table, Element::Td});
    const size_t dt = FindOpen(Element::Dt, {Element::Dl, Element::Table, Element::Td});
    const size_t first = std::min(dd, dt);
    if (first != npos) PopTo(first);
  } else if (element == Element::Option || element == Element::Optgroup) {
    CloseIfOpen(Element::Option, {Element::Select, Element::Table});
  } else if (IsHeading(element) && !open_.empty() && IsHeading(open_.back().element)) {
    PopOne();
  }
  if (IsList(element)) {
    StartList(element, tag);
    return;
  }
  if (element == Element::Li) {
    StartItem(tag);
    return;
  }
  const Display display = DisplayOf(element);
  const int want = display == Display::Paragraph ? 2 : 1;
  Composer& top = Top();
  top.Want(want);
  Open open;
  open.element = element;
  open.wantAtEnd = want;
  if (element == Element::Blockquote || element == Element::Dl || element == Element::Pre ||
      element == Element::Listing) {
    MarkCellStructure();
  }
  if (element == Element::Blockquote) {
    top.PushQuote();
    open.frame = true;
  } else if (element == Element::Dd) {
    top.PushIndent();
    open.frame = true;
  } else if (element == Element::Pre || element == Element::Listing) {
    open.pre = true;
    top.DropNextBreak();
  }
  Push(open);
  if (element == Element::Hr) {
    PopOne();
    Top().Words(Text(RuleLength, U'-'));
    Top().Want(2);
    return;
  }
  if (showTags_) {
    if (IsHeading(element)) {
      Top().Words(RenderedMarker(Text(U"h") + HeadingDigit(element)));
    } else if (element == Element::Center) {
      Top().Words(RenderedMarker(U"center"));
    } else if (element == Element::Option) {
      Top().Words(RenderedMarker(U"option"));
    }
  }
}

void BrowserLayoutPass::Layout::StartList(Element element, View tag) {
  const bool nested = ListDepth() > 0;
  MarkCellStructure();
  Top().Want(nested ? 1 : 2);
  Open open;
  open.element = element;
  open.list = true;
  open.wantAtEnd = nested ? 1 : 2;
  open.frame = true;
  if (element == Element::Ol) {
    const auto type = RawAttribute(tag, "type");
    if (type && type->size() == 1 && View(U"1aAiI").find((*type)[0]) != npos)
      open.type = (*type)[0];
    open.step = RawAttribute(tag, "reversed") ? -1 : 1;
    const auto start = RawAttribute(tag, "start");
    open.next = start ? NumberIn(Decoded(*start)).value_or(1) : 1;
  } else {
    open.type = 0;  // unnumbered
  }
  Top().PushList();
  Push(open);
}

void BrowserLayoutPass::Layout::StartItem(View tag) {
  Composer& top = Top();
  top.Want(1);
  Text marker;
  size_t list = npos;
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].list) {
      list = i;
      break;
    }
    if (open_[i].element == Element::Table || open_[i].element == Element::Td ||
        open_[i].element == Element::Th)
      break;
  }
  if (list != npos && open_[list].type != 0) {
    Open& ordered = open_[list];
    if (const auto value = RawAttribute(tag, "value")) {
      ordered.next = NumberIn(Decoded(*value)).value_or(ordered.next);
    }
    marker = ItemNumber(ordered.next, ordered.type);
    marker += U'.';
    ordered.next += ordered.step;
  } else {
    const size_t depth = ListDepth();
    marker = depth <= 1 ? U"•" : depth == 2 ? U"◦" : U"▪";
  }
  top.PushItem(marker);
  Open open;
  open.element = Element::Li;
  open.frame = true;
  open.wantAtEnd = 1;
  Push(open);
}

// ---- Links and images

void BrowserLayoutPass::Layout::StartLink(View tag) {
  CloseIfOpen(Element::A, {Element::Td, Element::Th, Element::Table});
  const auto href = RawAttribute(tag, "href");
  if (!href) {
    if (showTags_) {
      if (const auto name = RawAttribute(tag, "name")) {
        Top().Words(RenderedMarker(U"a name=\"\"", Decoded(*name)));
      }
    }
    return;
  }
  const Text written = Decoded(*href);
  Text target;
  for (const char32_t ch : Trimmed(written)) {
    if (ch != Tab && ch != Cr && ch != Lf) target += ch;
  }
  if (showTags_) {
    Top().Words(RenderedMarker(U"a href=\"\"", target));
    return;
  }
  Open open;
  open.element = Element::A;
  open.link = true;
  Push(open);
  linkOpen_ = true;
  linkTarget_ = std::move(target);
  linkText_.clear();
  linkTextFits_ = true;
}

// A link gets a number unless it leads nowhere else (a fragment, a script, nothing) or its text
// is its target.
void BrowserLayoutPass::Layout::EndLink() {
  linkOpen_ = false;
  const View target = linkTarget_;
  if (target.empty() || target[0] == U'#' || HoldsWordAt(target, 0, "javascript:")) return;
  if (linkTextFits_ && Collapsed(linkText_) == target) return;
  Text number = U"[";
  number += DecimalText(targets_.Number(target));
  number += U"]";
  Top().Attach(number);
  linkTarget_.clear();
  linkText_.clear();
}

void BrowserLayoutPass::Layout::StartImage(View tag) {
  if (showTags_) {
    if (const auto src = RawAttribute(tag, "src")) {
      Top().Words(RenderedMarker(U"img src=\"\"", Decoded(*src)));
    }
    return;
  }
  const Text alt = Collapsed(Attribute(tag, "alt"));
  if (alt.empty()) return;
  Text shown = U"[";
  shown += alt;
  shown += U"]";
  Top().Words(shown);
  if (linkOpen_) linkTextFits_ = false;
}

void BrowserLayoutPass::Layout::Title(View title) {
  state_ = State::Data;
  if (titleDone_) return;
  titleDone_ = true;
  Composer& top = Top();
  top.Want(2);
  if (showTags_) top.Words(RenderedMarker(U"title"));
  top.Words(title);
  top.Want(2);
}

void BrowserLayoutPass::Layout::EndTag(Element element) {
  if (element == Element::Title && state_ == State::Data && rawKind_ == RawKind::Title) {
    rawKind_ = RawKind::Dropped;
    Title(title_);
    title_.clear();
    titleKept_ = 0;
    return;
  }
  rawKind_ = RawKind::Dropped;
  switch (element) {
    case Element::Other:
    case Element::Void:
    case Element::Html:
    case Element::Body:
    case Element::Style:
    case Element::Script:
    case Element::Template:
    case Element::Tbody:
    case Element::Thead:
    case Element::Tfoot:
    case Element::Img:
    case Element::Input:
      return;
    case Element::Head:
      inHead_ = false;
      headWhite_ = false;
      return;
    case Element::Select:
      CloseIfOpen(Element::Option, {Element::Table, Element::Td, Element::Th});
      return;
    case Element::Br:
      Top().LineBreak();
      return;
    case Element::B:
    case Element::I:
    case Element::U:
      if (showTags_) {
        Top().Words(RenderedMarker(element == Element::B   ? U"/b"
                                   : element == Element::I ? U"/i"
                                                           : U"/u"));
      }
      return;
    case Element::Font:
      if (showTags_) Top().Words(RenderedMarker(U"/font"));
      return;
    default:
      break;
  }
  if (unpushed_ > 0) {
    --unpushed_;
    return;
  }
  size_t at = npos;
  switch (element) {
    case Element::Li:
      at = FindOpen(element, {Element::Ul, Element::Ol, Element::Dir, Element::Menu, Element::Table,
                              Element::Td, Element::Th});
      break;
    case Element::Dd:
    case Element::Dt:
      at = FindOpen(element, {Element::Dl, Element::Table, Element::Td, Element::Th});
      break;
    case Element::Td:
    case Element::Th:
    case Element::Tr:
    case Element::Caption:
      at = FindOpen(element, {Element::Table});
      break;
    case Element::Table:
      at = FindOpen(element, {});
      break;
    default:
      at = FindOpen(element, {Element::Td, Element::Th, Element::Caption, Element::Table});
      break;
  }
  if (at != npos) PopTo(at);
}

// ---- Tables

void BrowserLayoutPass::Layout::StartTable() {
  MarkCellStructure();
  Composer& top = Top();
  top.Want(2);
  Open open;
  open.element = Element::Table;
  open.table = true;
  open.wantAtEnd = 2;
  if (open_.size() >= MaxOpenElements) {
    ++unpushed_;
    return;
  }
  Table table;
  table.level = levels_.size() - 1;
  table.held = !showTags_ && tables_.size() < MaxHeldTables;
  if (showTags_) {
    top.Words(RenderedMarker(U"table"));
    top.Want(1);
  }
  tables_.push_back(std::move(table));
  Push(open);
}

void BrowserLayoutPass::Layout::StartRow() {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) return;
  CloseIfOpen(Element::Tr, {Element::Table});
  CloseIfOpen(Element::Td, {Element::Table});
  CloseIfOpen(Element::Th, {Element::Table});
  Table& table = tables_.back();
  table.rowOpen = true;
  table.cellsInRow = 0;
  if (table.held) {
    table.rows.emplace_back();
  } else {
    Composer& top = Top();
    top.Want(1);
    if (showTags_ && table.rowsBegun > 0) {
      top.Words(RenderedMarker(U"tr"));
      top.Want(1);
    }
  }
  ++table.rowsBegun;
  Open open;
  open.element = Element::Tr;
  open.wantAtEnd = 1;
  Push(open);
}

void BrowserLayoutPass::Layout::StartCell(Element element, View tag) {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) {
    // a cell outside any table is a block
    Top().Want(1);
    return;
  }
  CloseIfOpen(Element::Td, {Element::Table});
  CloseIfOpen(Element::Th, {Element::Table});
  if (FindOpen(Element::Tr, {Element::Table}) == npos) StartRow();
  Table& table = tables_.back();
  Open open;
  open.element = element;
  open.cell = true;
  if (const auto span = RawAttribute(tag, "colspan")) {
    open.colSpan = static_cast<int>(
        std::clamp(NumberIn(Decoded(*span)).value_or(1), 1LL, static_cast<long long>(MaxColSpan)));
  }
  if (const auto span = RawAttribute(tag, "rowspan")) {
    open.rowSpan = static_cast<int>(
        std::clamp(NumberIn(Decoded(*span)).value_or(1), 1LL, static_cast<long long>(MaxRowSpan)));
  }
  if (table.held) {
    auto held = std::make_unique<HeldLines>(heldTotal_, table.heldChars, [this] { Overflow(); });
    auto composer = std::make_unique<Composer>(*held);
    levels_.push_back(Level{std::move(held), std::move(composer)});
    open.level = true;
  } else if (table.cellsInRow > 0) {
    Top().Attach(showTags_ ? RenderedMarker(U"td") : Text(U"\t"));
  }
  ++table.cellsInRow;
  Push(open);
}

void BrowserLayoutPass::Layout::StartCaption() {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) {
    Top().Want(1);
    return;
  }
  Table& table = tables_.back();
  Open open;
  open.element = Element::Caption;
  open.cell = true;
  open.caption = true;
  open.wantAtEnd = 1;
  if (table.held) {
    auto held = std::make_unique<HeldLines>(heldTotal_, table.heldChars, [this] { Overflow(); });
    auto composer = std::make_unique<Composer>(*held);
    levels_.push_back(Level{std::move(held), std::move(composer)});
    open.level = true;
  } else {
    Top().Want(1);
  }
  Push(open);
}

// A cell has ended: its lines go to its row, or, in a table laid out as it comes, on.
void BrowserLayoutPass::Layout::EndCell(const Open& open) {
  if (!open.level) return;
  Level level = std::move(levels_.back());
  levels_.pop_back();
  level.composer->Finish();
  if (level.held->Forwarding() || tables_.empty()) return;
  Table& table = tables_.back();
  if (!table.held) return;
  if (open.caption) {
    table.caption = std::move(level.held->Lines());
    return;
  }
  if (table.rows.empty()) table.rows.emplace_back();
  TableCell cell;
  cell.Lines = std::move(level.held->Lines());
  cell.ColSpan = open.colSpan;
  cell.RowSpan = open.rowSpan;
  cell.Plain = !level.composer->MadeBlankLine() && !open.structure;
  table.rows.back().Cells.push_back(std::move(cell));
}

void BrowserLayoutPass::Layout::EndTable() {
  Table table = std::move(tables_.back());
  tables_.pop_back();
  heldTotal_ -= table.heldChars;
  Composer& to = Top();
  if (!table.held) {
    if (showTags_) {
      to.Want(1);
      to.Words(RenderedMarker(U"/table"));
    }
    return;
  }
  for (const Text& line : table.caption) to.WholeLine(line);
  LayOutTable(table.rows, [&to](View line, bool blank) {
    if (blank) {
      to.Want(2);
    } else {
      to.WholeLine(line);
    }
  });
}

void BrowserLayoutPass::Layout::MarkCellStructure() {
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].cell) {
      open_[i].structure = true;
      return;
    }
    if (open_[i].table) return;
  }
}

// The held tables have grown too large: the outermost one still held is laid out as it comes,
// what it holds so far at once.
void BrowserLayoutPass::Layout::Overflow() {
  for (Table& table : tables_) {
    if (table.held) {
      StreamTable(table);
      return;
    }
  }
}

void BrowserLayoutPass::Layout::StreamTable(Table& table) {
  table.held = false;
  heldTotal_ -= table.heldChars;
  table.heldChars = 0;
  Composer& to = *levels_[table.level].composer;
  const auto line = [&to](View text, bool blank) {
    if (!blank) to.WholeLine(text);
  };
  for (const Text& text : table.caption) to.WholeLine(text);
  for (const TableRow& row : table.rows) LayOutRowUnaligned(row, line);
  // the open row goes on where its cells so far end, or on a line of its own
  const bool rowBegun = table.rowOpen && !table.rows.empty() && !table.rows.back().Cells.empty();
  if (rowBegun) {
    to.GoOnWithLine();
  } else {
    to.Want(1);
  }
  table.caption.clear();
  table.rows.clear();
  // the open cell (or caption), whose lines so far go on, then the rest as it comes
  if (levels_.size() > table.level + 1) {
    HeldLines& held = *levels_[table.level + 1].held;
    const std::vector<Text>& lines = held.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 0) {
        if (rowBegun) to.Attach(U"\t");
        to.Attach(lines[0]);
      } else {
        to.WholeLine(lines[i]);
      }
      to.GoOnWithLine();
    }
    held.Lines().clear();
    held.Forward(to);
  }
}

// ---- The pass

BrowserLayoutPass::BrowserLayoutPass(bool showTags, const CharacterNameTable& names, TextSink& next)
    : layout_(std::make_unique<Layout>(showTags, names, next)) {}

BrowserLayoutPass::~BrowserLayoutPass() = default;

void BrowserLayoutPass::Put(View piece) {
  layout_->Put(piece);
}

void BrowserLayoutPass::Finish() {
  layout_->Finish();
}

Text BrowserLayoutToText(View source, bool showTags, const CharacterNameTable& names) {
  TextCollector result;
  BrowserLayoutPass pass(showTags, names, result);
  FeedWhole(source, pass);
  return std::move(result.text);
}

}  // namespace sorvane
