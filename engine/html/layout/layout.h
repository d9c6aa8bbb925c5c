// The browser layout inside its pass. A tokeniser reads the page; each start tag, end tag and run
// of text goes to the layout, which keeps the open elements on a stack and writes lines through
// a composer: the page's, or while a table is held, one for each cell. The members are grouped
// by the file that defines them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/charnames.h"
#include "html/layout/browserlayout.h"
#include "html/layout/composer.h"
#include "html/layout/elements.h"
#include "html/layout/linktargets.h"
#include "html/layout/tablelayout.h"
#include "html/layout/tagtext.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace sorvane {
namespace browser {

// How much result is gathered before it is handed on.
inline constexpr size_t HandOnSize = size_t{16} * 1024;
// A tag keeps this many characters of its text; the rest only counts towards its end.
inline constexpr size_t TagLimit = size_t{1} << 20;
// A reference's name is at most this long.
inline constexpr size_t MaxReferenceLength = 40;
// The held tables together hold at most this many characters; then the outermost one is laid
// out unaligned as it comes.
inline constexpr size_t HeldTableLimit = size_t{4} * 1024 * 1024;
// Tables nest this deep and elements this deep before deeper ones are no longer held or counted.
inline constexpr size_t MaxHeldTables = 16;
inline constexpr size_t MaxOpenElements = 4096;
// A title and an attribute value keep this many characters.
inline constexpr size_t TextLimit = size_t{64} * 1024;
// A held list holds at most this many characters (each event counting a few more besides its
// text); then it is laid out as it comes.
inline constexpr size_t HeldListLimit = size_t{1} << 20;
inline constexpr size_t HeldEventCost = 16;
// The largest span of a cell.
inline constexpr int MaxColSpan = 1000;
inline constexpr int MaxRowSpan = 65534;
// The rule that a horizontal line is.
inline constexpr size_t RuleLength = 60;

// The lines of the page.
class PageLines final : public LineTarget {
 public:
  PageLines(TextSink& next, KeptLines* kept) : out_(next, HandOnSize), kept_(kept) {}
  void StartLine() override {
    if (!first_) {
      out_.append(CrLf());
      ++line_;
    }
    first_ = false;
    out_.HandOnWhenFull();
  }
  void KeepLine() override {
    if (kept_ != nullptr) kept_->KeepLine(line_);
  }
  void Add(View text) override {
    out_.append(text);
    out_.HandOnWhenFull();
  }
  void Finish() { out_.Finish(); }

 private:
  PieceBuffer out_;
  KeptLines* kept_;
  bool first_ = true;
  size_t line_ = 0;  // the number of the line begun, from 0
};

}  // namespace browser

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
  void Add(browser::View text) override {
    if (forward_ != nullptr) {
      forward_->ForeignText(text);
      return;
    }
    if (lines_.empty()) lines_.emplace_back();
    const size_t room = total_ < browser::HeldTableLimit ? browser::HeldTableLimit - total_ : 0;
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
  void Keep(browser::View text) {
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
  using View = std::u32string_view;

  Layout(bool showTags, const CharacterNameTable& names, TextSink& next, KeptLines* kept)
      : showTags_(showTags), names_(names), page_(next, kept) {
    levels_.push_back(Level{nullptr, std::make_unique<Composer>(page_)});
  }

  void Put(View piece);  // tokeniser.cpp
  void Finish();         // browserlayout.cpp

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

  // What the layout is given while a list is held: a start tag, an end tag, text or the title.
  struct HeldEvent {
    enum class Kind : std::uint8_t { Start, End, Chars, PageTitle };
    Kind kind = Kind::Chars;
    Element element = Element::Other;
    Text text;             // a start tag's text, the text or the title
    long long items = -1;  // a list's start tag: its items, once counted
  };
  // A list begun in what is held, with its items counted so far.
  struct HeldList {
    size_t event = 0;  // its start tag's place among the held events
    Element element = Element::Ol;
    long long items = 0;
    size_t tables = 0;  // the held tables open around it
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

  // tokeniser.cpp: the page read into tags, references and text.
  size_t TakeData(View piece, size_t at);
  size_t TakeText(View piece, size_t at);
  void BeginReference(State after);
  size_t TakeReference(View piece, size_t at);
  size_t TakeTag(View piece, size_t at);
  size_t TakeComment(View piece, size_t at);
  size_t TakeRaw(View piece, size_t at);
  size_t TakeRawEnd(View piece, size_t at);
  void EndReference();
  void TagOpenAsText();
  void ReferenceAsText();
  void RawEndAsText();
  void TextOut(View text);
  void TagDone();
  void StartRaw(Element element);
  Text Attribute(View tag, std::string_view name) const;
  Text Decoded(View text) const;
  bool DecodeReference(View name, Text& out) const;

  // blocks.cpp: the stack of open elements, the blocks they make and their text.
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
  bool LineBreakOrMarker(Element element, View tag, bool end);

  // lists.cpp: lists and their items; a list counting down from its number of items is held
  // until it ends.
  void StartList(Element element, View tag);
  void StartItem(View tag);
  size_t ListDepth() const;

  // links.cpp: links, images and the title.
  void StartLink(View tag);
  void EndLink();
  void StartImage(View tag);
  void Title(View title);

  // Whether what the layout is given waits for a held list (the quick answer inline: mostly no).
  bool Held(HeldEvent::Kind kind, Element element, View text) {
    return (!held_.empty() || element == Element::Ol) && !replaying_ && Hold(kind, element, text);
  }
  bool Hold(HeldEvent::Kind kind, Element element, View text);
  void CountHeld(const HeldEvent& event);
  void EndHeldLists(size_t from);
  void EndHeldListsInTable();
  void ReleaseHeld();

  // tables.cpp: tables, held or laid out as they come.
  void StartTable();
  void StartRow();
  void StartCell(Element element, View tag);
  void StartCaption();
  void HoldLines(Table& table);
  void EndCell(const Open& open);
  void EndTable();
  void Overflow();
  void StreamTable(Table& table);
  void MarkCellStructure();

  const bool showTags_;
  const CharacterNameTable& names_;
  browser::PageLines page_;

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
  int preDepth_ = 0;
  LinkTargets targets_;
  bool linkOpen_ = false;
  Text linkTarget_;
  Text linkText_;
  bool linkTextFits_ = true;

  // The held list, while one is: its events from its start tag on, and what counts its items.
  std::vector<HeldEvent> held_;
  std::vector<HeldList> heldLists_;
  size_t heldTables_ = 0;
  size_t heldListChars_ = 0;
  bool replaying_ = false;
  long long listItems_ = -1;  // the items of the list whose start tag is given again
};

}  // namespace sorvane
