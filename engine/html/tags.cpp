// Tag rendering: line breaks, list items, rules, table tabs and readable markers from tags.
// The rules are tried in a fixed order; a rule either stops the rendering or lets the following
// rules replace what it put in place.
#include "html/tags.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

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

// The rules read a tag text of either kind: `Tag` is std::u32string_view, or std::u8string_view
// for a text whose characters all lie below 256, a byte each.
template <typename Tag>
char32_t At(Tag tag, size_t pos) {
  return static_cast<char32_t>(tag[pos]);
}

// Where `ch` first stands in `tag` at or after `from`, or npos.
template <typename Tag>
size_t Find(Tag tag, char32_t ch, size_t from = 0) {
  for (size_t i = from; i < tag.size(); ++i) {
    if (At(tag, i) == ch) return i;
  }
  return npos;
}

// Where `word` first stands in `tag`, or npos.
template <typename Tag>
size_t Find(Tag tag, View word) {
  const auto same = [](auto a, char32_t b) { return static_cast<char32_t>(a) == b; };
  const auto found = std::search(tag.begin(), tag.end(), word.begin(), word.end(), same);
  return found == tag.end() && !word.empty() ? npos : static_cast<size_t>(found - tag.begin());
}

template <typename Tag>
bool Equal(Tag part, View word) {
  if (part.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (At(part, i) != word[i]) return false;
  }
  return true;
}

// The tests of the tag text against a word of the rules, written as a literal.
template <typename Tag, size_t N>
bool Is(Tag tag, const char32_t (&word)[N]) {
  return Equal(tag, View(word, N - 1));
}
template <typename Tag, size_t N>
bool BeginsWith(Tag tag, const char32_t (&word)[N]) {
  return Equal(tag.substr(0, N - 1), View(word, N - 1));
}
template <typename Tag, size_t N>
bool Contains(Tag tag, const char32_t (&word)[N]) {
  return Find(tag, View(word, N - 1)) != npos;
}

// `r` becomes `parts`, one after another.
void Set(Text& r, std::initializer_list<View> parts) {
  r.clear();
  for (const View part : parts) r += part;
}

// The replacement becomes `before`, a part of the tag text and `after`; the part is left to the
// one who reads the replacement, so that a long tag's text is not copied here.
template <typename Tag>
void SetAround(RenderedTag& out, Tag tag, View before, Tag part, View after,
               bool inUpperCase = false) {
  Set(out.Replacement, {before, after});
  out.PartAt = before.size();
  out.PartBegin = static_cast<size_t>(part.data() - tag.data());
  out.PartLength = part.size();
  out.PartInUpperCase = inUpperCase;
}

// The text between the first double quote at or after `from` and the next one; without a
// closing quote, the rest of the tag text. Nothing when no quote follows `from`.
template <typename Tag>
std::optional<Tag> QuotedFrom(Tag tag, size_t from) {
  const size_t open = Find(tag, Quote, from);
  if (open == npos) return std::nullopt;
  const size_t close = Find(tag, Quote, open + 1);
  return tag.substr(open + 1, close == npos ? npos : close - open - 1);
}

// The unquoted value after an attribute name that ends before `from`: blanks, one "=" and
// blanks are passed over, and the value runs to the next blank or the end of the tag text.
template <typename Tag>
Tag UnquotedFrom(Tag tag, size_t from) {
  auto skipBlanks = [&]() {
    while (from < tag.size() && At(tag, from) == Blank) ++from;
  };
  skipBlanks();
  if (from < tag.size() && At(tag, from) == U'=') ++from;
  skipBlanks();
  const size_t blank = Find(tag, Blank, from);
  return tag.substr(from, blank == npos ? npos : blank - from);
}

// The type of an input field (in capitals, as it is shown); nothing without "type" or a quote
// after it.
template <typename Tag>
std::optional<Tag> InputType(Tag tag) {
  const size_t type = Find(tag, U"type");
  if (type == npos) return std::nullopt;
  return QuotedFrom(tag, type);
}

// The source of an image: quoted after "img src=", else the whole tag text.
template <typename Tag>
Tag ImageSource(Tag tag) {
  return QuotedFrom(tag, Find(tag, U"img src=")).value_or(tag);
}

// The target of a link. Unquoted, a plain anchor's target starts at the eighth character of the
// tag text ("a href=" before it) and ends before the first blank after "href"; where that does
// not fit the tag, the target is the unquoted value after "href".
template <typename Tag>
Tag LinkTarget(Tag tag) {
  constexpr size_t PlainAnchorTargetStart = 7;  // after "a href="
  const size_t href = Find(tag, U"href");
  const size_t afterName = href + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  const size_t blank = Find(tag, Blank, afterName);
  if (blank == npos && tag.size() >= PlainAnchorTargetStart) {
    return tag.substr(PlainAnchorTargetStart);
  }
  if (blank != npos && blank >= PlainAnchorTargetStart) {
    return tag.substr(PlainAnchorTargetStart, blank - PlainAnchorTargetStart);
  }
  return UnquotedFrom(tag, afterName);
}

// The name of a bookmark: quoted after "name", else the unquoted value after it.
template <typename Tag>
Tag BookmarkName(Tag tag) {
  const size_t afterName = Find(tag, U"name") + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  return UnquotedFrom(tag, afterName);
}

bool IsHeadingDigit(char32_t ch) {
  return ch >= U'1' && ch <= U'9';
}

void OpenList(TagRenderState& state, Text marker) {
  state.ListMarker = std::move(marker);
  if (state.ListLevel < MaxListLevel) ++state.ListLevel;
}

template <typename Tag>
void RenderTagText(Tag tag, TagRenderState& state, bool tagsShown, RenderedTag& out) {
  Text& r = out.Replacement;
  r.clear();
  out.Indent = out.EndsLine = false;
  out.PartAt = npos;

  // Inside a script element every tag is dropped; its end tag ends the element.
  if (state.InScript) {
    if (BeginsWith(tag, U"/script")) state.InScript = false;
    return;
  }
  if (BeginsWith(tag, U"script")) {
    if (tagsShown) r = U"{JAVASCRIPT}";
    state.InScript = true;
    return;
  }
  if (BeginsWith(tag, U"meta")) return;
  if (BeginsWith(tag, U"input")) {
    if (tagsShown) {
      if (const auto type = InputType(tag))
        SetAround(out, tag, U"{", *type, U"-TYPE FORM INPUT}", true);
    }
    return;
  }
  if (Is(tag, U"option")) {
    if (tagsShown) {
      Set(r, {LineBreak, U"{FORM OPTION:} "});
    } else {
      const char32_t optionMark = AnsiChar(141);
      Set(r, {LineBreak, U" ", View(&optionMark, 1), U" "});
    }
    return;
  }
  if (tagsShown && Is(tag, U"center")) {
    r = U"{CENTER} ";
    return;
  }
  if (tagsShown && Is(tag, U"/center")) {
    r = U"{END CENTER} ";
    return;
  }
  // A paragraph, the end of the title and a line break end the line here and indent what
  // follows to the list level.
  if (Is(tag, U"p") || Is(tag, U"/title")) {
    Set(r, {LineBreak, LineBreak});
    out.Indent = out.EndsLine = true;
    return;
  }
  if (Is(tag, U"br")) {
    r = LineBreak;
    out.Indent = out.EndsLine = true;
    return;
  }
  if (tagsShown && Is(tag, U"title")) r = U"{TITLE} ";
  // Headings h1 to h9; any other tag beginning with "h" (head, html, hr) goes on.
  if (BeginsWith(tag, U"h")) {
    r.clear();
    if (tag.size() > 1 && IsHeadingDigit(At(tag, 1))) {
      Set(r, {LineBreak, LineBreak});
      if (tagsShown) r.append(U"{HEADING ").append(1, At(tag, 1)).append(U"} ");
      return;
    }
  }
  if (BeginsWith(tag, U"/h")) {
    r.clear();
    if (tagsShown && tag.size() > 2 && IsHeadingDigit(At(tag, 2))) {
      const char32_t digit = At(tag, 2);
      Set(r, {U" {END HEADING ", View(&digit, 1), U"}", LineBreak, LineBreak});
    }
    return;
  }
  if (tagsShown && BeginsWith(tag, U"font")) {
    SetAround(out, tag, U" {FONT: ", tag.substr(tag.size() < 5 ? tag.size() : 5), U"} ");
    return;
  }
  if (tagsShown && Is(tag, U"/font")) {
    r = U" {END FONT} ";
    return;
  }
  if (BeginsWith(tag, U"ul") || BeginsWith(tag, U"dir") || BeginsWith(tag, U"menu")) {
    r = LineBreak;
    OpenList(state, Text{AnsiChar(BulletCode), Blank});
    out.Indent = true;
    return;
  }
  if (BeginsWith(tag, U"ol")) {
    r = LineBreak;
    OpenList(state, U"#");
    state.ItemNumber = 1;
    out.Indent = true;
    return;
  }
  if (Is(tag, U"li")) {
    r = LineBreak;
    r.append(static_cast<size_t>(state.ListLevel), Tab);
    if (state.ListMarker == U"#") {
      r += DecimalText(state.ItemNumber);
      r += U". ";
      if (state.ItemNumber < MaxItemNumber) ++state.ItemNumber;
    } else {
      r += state.ListMarker;
    }
    return;
  }
  if (Is(tag, U"/ol") || Is(tag, U"/ul") || Is(tag, U"/dir") || Is(tag, U"/menu")) {
    r.clear();
    if (state.ListLevel > 0) --state.ListLevel;
  }
  if (Contains(tag, U"img src=")) {
    if (tagsShown) {
      SetAround(out, tag, U"{IMAGE: ", ImageSource(tag), U"}");
    } else {
      r.clear();
    }
    return;
  }
  if (BeginsWith(tag, U"hr")) {
    r = LineBreak;
    r.append(RuleWidth, U'-');
    r += LineBreak;
  }
  if (tagsShown) {
    if (Is(tag, U"b")) r = U"{BOLD}";
    if (Is(tag, U"/b")) r = U"{END BOLD}";
    if (Is(tag, U"i")) r = U"{ITALICS}";
    if (Is(tag, U"/i")) r = U"{END ITALICS}";
    if (Is(tag, U"u")) r = U"{UNDERSCORE}";
    if (Is(tag, U"/u")) r = U"{END UNDERSCORE}";
    if (Contains(tag, U"href")) {
      SetAround(out, tag, U" {LINK TO: ", LinkTarget(tag), U"} ");
      return;
    }
    if (Contains(tag, U"name")) {
      SetAround(out, tag, U" {BOOKMARK: #", BookmarkName(tag), U"} ");
      return;
    }
  }
  if (BeginsWith(tag, U"table")) {
    Set(r, {LineBreak, tagsShown ? View(U"{START TABLE}") : View(), LineBreak});
    state.TableJustStarted = true;
    return;
  }
  if (BeginsWith(tag, U"tr")) {
    if (state.TableJustStarted) {
      r.clear();
    } else {
      Set(r, {tagsShown ? View(U"{NEW TABLE ROW}") : View(), LineBreak});
    }
    state.TableJustStarted = false;
    state.RowJustStarted = true;
    return;
  }
  if (BeginsWith(tag, U"td")) {
    if (state.RowJustStarted) {
      r.clear();
    } else {
      r = tagsShown ? View(U"{NEW TABLE FIELD}") : View(U"\t");
    }
    state.RowJustStarted = false;
    return;
  }
  if (tagsShown && Is(tag, U"/table")) r = U"{END OF TABLE}";
}

}  // namespace

void RenderTag(std::u32string_view tag, TagRenderState& state, bool tagsShown, RenderedTag& out) {
  RenderTagText(tag, state, tagsShown, out);
}

void RenderTag(std::u8string_view tag, TagRenderState& state, bool tagsShown, RenderedTag& out) {
  RenderTagText(tag, state, tagsShown, out);
}

RenderedTag RenderTag(View tag, TagRenderState& state, bool tagsShown) {
  RenderedTag out;
  RenderTag(tag, state, tagsShown, out);
  if (out.PartAt != npos) {
    const View part = tag.substr(out.PartBegin, out.PartLength);
    out.Replacement.insert(out.PartAt, out.PartInUpperCase ? InUpperCase(part) : Text(part));
    out.PartAt = npos;
  }
  return out;
}

}  // namespace sorvane
