// Tag rendering: line breaks, list items, rules, table tabs and readable markers from tags.
// The rules are tried in a fixed order; a rule either stops the rendering or lets the following
// rules replace what it put in place.
#include "html/tags.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "text/ascii.h"

namespace sorvane {
namespace {

// ListLevel is a 16-bit count: deeper nesting than this is not counted any further.
constexpr int MaxListLevel = 32767;
// ItemNumber is a 32-bit count: a list this long keeps its last number.
constexpr long long MaxItemNumber = 2147483647;
// The width of the rule that a horizontal-line tag becomes.
constexpr size_t RuleWidth = 60;
// The bullet of unnumbered lists, "•": a character every font shows.
constexpr int BulletCode = 149;

constexpr char32_t Quote = U'"';

using View = std::u32string_view;

// The line break of the program, as the rules put it in.
constexpr View LineBreak = U"\r\n";

constexpr size_t npos = View::npos;

// A stretch of the tag text: `length` characters from `begin`.
struct Part {
  size_t begin, length;
};

// Where `word` first stands in `tag`, or npos.
size_t Find(const CharsView& tag, std::string_view word) {
  if (tag.size() < word.size()) return npos;
  const auto first = static_cast<unsigned char>(word[0]);
  for (size_t at = 0; at + word.size() <= tag.size(); ++at) {
    if (AsciiLower(tag[at]) == first && HoldsWordAt(tag, at, word)) return at;
  }
  return npos;
}
bool Contains(const CharsView& tag, std::string_view word) {
  return Find(tag, word) != npos;
}

// The part from `from` up to `end` (npos: the end of the tag text).
Part Between(const CharsView& tag, size_t from, size_t end) {
  return {from, (end == npos ? tag.size() : end) - from};
}

// `r` becomes `parts`, one after another.
void Set(Text& r, std::initializer_list<View> parts) {
  r.clear();
  for (const View part : parts) r += part;
}

// The text between the first double quote at or after `from` and the next one; without a
// closing quote, the rest of the tag text. Nothing when no quote follows `from`.
std::optional<Part> QuotedFrom(const CharsView& tag, size_t from) {
  const size_t open = tag.find(Quote, from);
  if (open == npos) return std::nullopt;
  return Between(tag, open + 1, tag.find(Quote, open + 1));
}

// The unquoted value after an attribute name that ends before `from`: blanks, one "=" and
// blanks are passed over, and the value runs to the next blank or the end of the tag text.
Part UnquotedFrom(const CharsView& tag, size_t from) {
  auto skipBlanks = [&]() {
    while (from < tag.size() && tag[from] == Blank) ++from;
  };
  skipBlanks();
  if (from < tag.size() && tag[from] == U'=') ++from;
  skipBlanks();
  return Between(tag, from, tag.find(Blank, from));
}

// The type of an input field (in capitals, as it is shown); nothing without "type" or a quote
// after it.
std::optional<Part> InputType(const CharsView& tag) {
  const size_t type = Find(tag, "type");
  if (type == npos) return std::nullopt;
  return QuotedFrom(tag, type);
}

// The source of an image: quoted after "img src=", else the whole tag text.
Part ImageSource(const CharsView& tag) {
  return QuotedFrom(tag, Find(tag, "img src=")).value_or(Part{0, tag.size()});
}

// The target of a link. Unquoted, a plain anchor's target starts at the eighth character of the
// tag text ("a href=" before it) and ends before the first blank after "href"; where that does
// not fit the tag, the target is the unquoted value after "href".
Part LinkTarget(const CharsView& tag) {
  constexpr size_t PlainAnchorTargetStart = 7;  // after "a href="
  const size_t afterName = Find(tag, "href") + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  const size_t blank = tag.find(Blank, afterName);
  if (blank == npos && tag.size() >= PlainAnchorTargetStart) {
    return Between(tag, PlainAnchorTargetStart, npos);
  }
  if (blank != npos && blank >= PlainAnchorTargetStart) {
    return Between(tag, PlainAnchorTargetStart, blank);
  }
  return UnquotedFrom(tag, afterName);
}

// The name of a bookmark: quoted after "name", else the unquoted value after it.
Part BookmarkName(const CharsView& tag) {
  const size_t afterName = Find(tag, "name") + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  return UnquotedFrom(tag, afterName);
}

bool IsHeadingDigit(char32_t ch) {
  return ch >= U'1' && ch <= U'9';
}

// ---- The rules

// What a rule reads and changes: the tag text, the state across tags and the rendering.
struct Rendering {
  // The tests of the tag text against a word of the rules (ASCII, lower case), in any case. Most
  // tags differ from a word in their first character, so that is looked at first.
  bool BeginsWith(std::string_view word) const {
    return first == static_cast<unsigned char>(word[0]) && HoldsWordAt(tag, 0, word);
  }
  bool Is(std::string_view word) const { return tag.size() == word.size() && BeginsWith(word); }
  Text& r() { return out.Replacement; }

  const CharsView& tag;
  const char32_t first;  // the first character of the tag text in lower case, 0 for none
  TagRenderState& state;
  const bool tagsShown;
  RenderedTag& out;
};

// A rule that does not apply, or that put something in place which the rules after it may
// replace, lets them go on; one that decides ends the rendering.
enum class Outcome { GoOn, Decided };
using Rule = Outcome (*)(Rendering&);

// The replacement becomes `before`, `part` of the tag text and `after`; the part is left to the
// one who reads the replacement, so that a long tag's text is not copied here.
Outcome SetAround(Rendering& g, View before, Part part, View after, bool inUpperCase = false) {
  Set(g.r(), {before, after});
  g.out.PartAt = before.size();
  g.out.PartBegin = part.begin;
  g.out.PartLength = part.length;
  g.out.PartInUpperCase = inUpperCase;
  return Outcome::Decided;
}

// Inside a script element every tag is dropped; its end tag ends the element.
Outcome InsideScript(Rendering& g) {
  if (!g.state.InScript) return Outcome::GoOn;
  if (g.BeginsWith("/script")) g.state.InScript = false;
  return Outcome::Decided;
}

Outcome ScriptStart(Rendering& g) {
  if (!g.BeginsWith("script")) return Outcome::GoOn;
  if (g.tagsShown) g.r() = U"{JAVASCRIPT}";
  g.state.InScript = true;
  return Outcome::Decided;
}

Outcome Meta(Rendering& g) {
  return g.BeginsWith("meta") ? Outcome::Decided : Outcome::GoOn;
}

Outcome InputField(Rendering& g) {
  if (!g.BeginsWith("input")) return Outcome::GoOn;
  if (!g.tagsShown) return Outcome::Decided;
  if (const auto type = InputType(g.tag)) {
    return SetAround(g, U"{", *type, U"-TYPE FORM INPUT}", true);
  }
  return Outcome::Decided;
}

Outcome FormOption(Rendering& g) {
  if (!g.Is("option")) return Outcome::GoOn;
  if (g.tagsShown) {
    Set(g.r(), {LineBreak, U"{FORM OPTION:} "});
  } else {
    const char32_t optionMark = AnsiChar(141);
    Set(g.r(), {LineBreak, U" ", View(&optionMark, 1), U" "});
  }
  return Outcome::Decided;
}

Outcome Center(Rendering& g) {
  if (!g.tagsShown || (!g.Is("center") && !g.Is("/center"))) return Outcome::GoOn;
  g.r() = g.Is("center") ? U"{CENTER} " : U"{END CENTER} ";
  return Outcome::Decided;
}

// A paragraph, the end of the title and a line break end the line here and indent what follows
// to the list level.
Outcome ParagraphOrBreak(Rendering& g) {
  if (g.Is("p") || g.Is("/title")) {
    Set(g.r(), {LineBreak, LineBreak});
  } else if (g.Is("br")) {
    g.r() = LineBreak;
  } else {
    return Outcome::GoOn;
  }
  g.out.Indent = g.out.EndsLine = true;
  return Outcome::Decided;
}

Outcome Title(Rendering& g) {
  if (g.tagsShown && g.Is("title")) g.r() = U"{TITLE} ";
  return Outcome::GoOn;
}

// Headings h1 to h9; any other tag beginning with "h" (head, html, hr) goes on, with nothing in
// place.
Outcome Heading(Rendering& g) {
  if (!g.BeginsWith("h")) return Outcome::GoOn;
  Text& r = g.r();
  r.clear();
  if (g.tag.size() < 2 || !IsHeadingDigit(g.tag[1])) return Outcome::GoOn;
  Set(r, {LineBreak, LineBreak});
  if (g.tagsShown) r.append(U"{HEADING ").append(1, g.tag[1]).append(U"} ");
  return Outcome::Decided;
}

Outcome HeadingEnd(Rendering& g) {
  if (!g.BeginsWith("/h")) return Outcome::GoOn;
  g.r().clear();
  if (g.tagsShown && g.tag.size() > 2 && IsHeadingDigit(g.tag[2])) {
    const char32_t digit = g.tag[2];
    Set(g.r(), {U" {END HEADING ", View(&digit, 1), U"}", LineBreak, LineBreak});
  }
  return Outcome::Decided;
}

Outcome Font(Rendering& g) {
  if (!g.tagsShown) return Outcome::GoOn;
  if (g.BeginsWith("font")) {
    return SetAround(g, U" {FONT: ", Between(g.tag, std::min<size_t>(g.tag.size(), 5), npos),
                     U"} ");
  }
  if (!g.Is("/font")) return Outcome::GoOn;
  g.r() = U" {END FONT} ";
  return Outcome::Decided;
}

void OpenList(TagRenderState& state, Text marker) {
  state.ListMarker = std::move(marker);
  if (state.ListLevel < MaxListLevel) ++state.ListLevel;
}

Outcome ListStart(Rendering& g) {
  if (g.BeginsWith("ul") || g.BeginsWith("dir") || g.BeginsWith("menu")) {
    OpenList(g.state, Text{AnsiChar(BulletCode), Blank});
  } else if (g.BeginsWith("ol")) {
    OpenList(g.state, U"#");
    g.state.ItemNumber = 1;
  } else {
    return Outcome::GoOn;
  }
  g.r() = LineBreak;
  g.out.Indent = true;
  return Outcome::Decided;
}

Outcome ListItem(Rendering& g) {
  if (!g.Is("li")) return Outcome::GoOn;
  TagRenderState& state = g.state;
  Text& r = g.r();
  r = LineBreak;
  r.append(ListIndent(state), Tab);
  if (state.ListMarker == U"#") {
    r += DecimalText(state.ItemNumber);
    r += U". ";
    if (state.ItemNumber < MaxItemNumber) ++state.ItemNumber;
  } else {
    r += state.ListMarker;
  }
  return Outcome::Decided;
}

Outcome ListEnd(Rendering& g) {
  if (g.Is("/ol") || g.Is("/ul") || g.Is("/dir") || g.Is("/menu")) {
    g.r().clear();
    if (g.state.ListLevel > 0) --g.state.ListLevel;
  }
  return Outcome::GoOn;
}

Outcome Image(Rendering& g) {
  if (!Contains(g.tag, "img src=")) return Outcome::GoOn;
  if (g.tagsShown) return SetAround(g, U"{IMAGE: ", ImageSource(g.tag), U"}");
  g.r().clear();
  return Outcome::Decided;
}

Outcome HorizontalRule(Rendering& g) {
  if (g.BeginsWith("hr")) Set(g.r(), {LineBreak, Text(RuleWidth, U'-'), LineBreak});
  return Outcome::GoOn;
}

Outcome TextStyle(Rendering& g) {
  if (!g.tagsShown) return Outcome::GoOn;
  constexpr std::pair<std::string_view, View> Markers[] = {
      {"b", U"{BOLD}"},         {"/b", U"{END BOLD}"},  {"i", U"{ITALICS}"},
      {"/i", U"{END ITALICS}"}, {"u", U"{UNDERSCORE}"}, {"/u", U"{END UNDERSCORE}"}};
  for (const auto& [word, marker] : Markers) {
    if (g.Is(word)) g.r() = marker;
  }
  return Outcome::GoOn;
}

Outcome LinkOrBookmark(Rendering& g) {
  if (!g.tagsShown) return Outcome::GoOn;
  if (Contains(g.tag, "href")) return SetAround(g, U" {LINK TO: ", LinkTarget(g.tag), U"} ");
  if (Contains(g.tag, "name")) {
    return SetAround(g, U" {BOOKMARK: #", BookmarkName(g.tag), U"} ");
  }
  return Outcome::GoOn;
}

Outcome Table(Rendering& g) {
  if (!g.BeginsWith("table")) return Outcome::GoOn;
  Set(g.r(), {LineBreak, g.tagsShown ? View(U"{START TABLE}") : View(), LineBreak});
  g.state.TableJustStarted = true;
  return Outcome::Decided;
}

Outcome TableRow(Rendering& g) {
  if (!g.BeginsWith("tr")) return Outcome::GoOn;
  if (g.state.TableJustStarted) {
    g.r().clear();
  } else {
    Set(g.r(), {g.tagsShown ? View(U"{NEW TABLE ROW}") : View(), LineBreak});
  }
  g.state.TableJustStarted = false;
  g.state.RowJustStarted = true;
  return Outcome::Decided;
}

// A data cell, or a header cell ("th" alone or with attributes, not "thead"): a separator
// between cells, none before a row's first.
Outcome TableField(Rendering& g) {
  if (!g.BeginsWith("td") && !g.Is("th") && !g.BeginsWith("th ")) return Outcome::GoOn;
  if (g.state.RowJustStarted) {
    g.r().clear();
  } else {
    g.r() = g.tagsShown ? View(U"{NEW TABLE FIELD}") : View(U"\t");
  }
  g.state.RowJustStarted = false;
  return Outcome::Decided;
}

Outcome TableEnd(Rendering& g) {
  if (g.tagsShown && g.Is("/table")) g.r() = U"{END OF TABLE}";
  return Outcome::Decided;
}

// The rules in order, until one decides. (Named as template arguments, the rules are compiled
// into one function: a tag passes most of them, at a compare or two each.)
template <Rule... Rules>
void ApplyRules(Rendering& g) {
  (void)((Rules(g) == Outcome::Decided) || ...);
}

}  // namespace

void RenderTag(const CharsView& tag, TagRenderState& state, bool tagsShown, RenderedTag& out) {
  out.Replacement.clear();
  out.Indent = out.EndsLine = false;
  out.PartAt = npos;
  Rendering rendering{tag, tag.empty() ? 0 : AsciiLower(tag[0]), state, tagsShown, out};
  ApplyRules<InsideScript, ScriptStart, Meta, InputField, FormOption, Center, ParagraphOrBreak,
             Title, Heading, HeadingEnd, Font, ListStart, ListItem, ListEnd, Image, HorizontalRule,
             TextStyle, LinkOrBookmark, Table, TableRow, TableField, TableEnd>(rendering);
}

RenderedTag RenderTag(View tag, TagRenderState& state, bool tagsShown) {
  RenderedTag out;
  RenderTag(tag, state, tagsShown, out);
  if (out.PartAt != npos) {
    const View part = tag.substr(out.PartBegin, out.PartLength);
    out.Replacement.insert(out.PartAt, out.PartInUpperCase ? InUpperCase(part) : InLowerCase(part));
    out.PartAt = npos;
  }
  return out;
}

}  // namespace sorvane
