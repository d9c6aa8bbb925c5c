// Tag rendering: line breaks, list items, rules, table tabs and readable markers from tags.
// The rules are tried in a fixed order; a rule either stops the rendering or lets the following
// rules replace what it put in place.
#include "tags.h"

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

// The tests of the tag text against a word of the rules, written as a literal.
template <size_t N>
bool Is(View tag, const char32_t (&word)[N]) {
  return tag == View(word, N - 1);
}
template <size_t N>
bool BeginsWith(View tag, const char32_t (&word)[N]) {
  return tag.substr(0, N - 1) == View(word, N - 1);
}
template <size_t N>
bool Contains(View tag, const char32_t (&word)[N]) {
  return tag.find(View(word, N - 1)) != View::npos;
}

// `r` becomes `parts`, one after another.
void Set(Text& r, std::initializer_list<View> parts) {
  r.clear();
  for (const View part : parts) r += part;
}

// The text between the first double quote at or after `from` and the next one; without a
// closing quote, the rest of the tag text. Nothing when no quote follows `from`.
std::optional<View> QuotedFrom(View tag, size_t from) {
  const size_t open = tag.find(Quote, from);
  if (open == View::npos) return std::nullopt;
  const size_t close = tag.find(Quote, open + 1);
  return tag.substr(open + 1, close == View::npos ? View::npos : close - open - 1);
}

// The unquoted value after an attribute name that ends before `from`: blanks, one "=" and
// blanks are passed over, and the value runs to the next blank or the end of the tag text.
View UnquotedFrom(View tag, size_t from) {
  auto skipBlanks = [&]() {
    while (from < tag.size() && tag[from] == Blank) ++from;
  };
  skipBlanks();
  if (from < tag.size() && tag[from] == U'=') ++from;
  skipBlanks();
  const size_t blank = tag.find(Blank, from);
  return tag.substr(from, blank == View::npos ? View::npos : blank - from);
}

// The type of an input field, in capitals; nothing without "type" or a quote after it.
std::optional<Text> InputType(View tag) {
  const size_t type = tag.find(U"type");
  if (type == View::npos) return std::nullopt;
  const auto value = QuotedFrom(tag, type);
  if (!value) return std::nullopt;
  return InUpperCase(*value);
}

// The source of an image: quoted after "img src=", else the whole tag text.
View ImageSource(View tag) {
  return QuotedFrom(tag, tag.find(U"img src=")).value_or(tag);
}

// The target of a link. Unquoted, a plain anchor's target starts at the eighth character of the
// tag text ("a href=" before it) and ends before the first blank after "href"; where that does
// not fit the tag, the target is the unquoted value after "href".
View LinkTarget(View tag) {
  constexpr size_t PlainAnchorTargetStart = 7;  // after "a href="
  const size_t href = tag.find(U"href");
  const size_t afterName = href + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  const size_t blank = tag.find(Blank, afterName);
  if (blank == View::npos && tag.size() >= PlainAnchorTargetStart) {
    return tag.substr(PlainAnchorTargetStart);
  }
  if (blank != View::npos && blank >= PlainAnchorTargetStart) {
    return tag.substr(PlainAnchorTargetStart, blank - PlainAnchorTargetStart);
  }
  return UnquotedFrom(tag, afterName);
}

// The name of a bookmark: quoted after "name", else the unquoted value after it.
View BookmarkName(View tag) {
  const size_t afterName = tag.find(U"name") + 4;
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

}  // namespace

void RenderTag(View tag, TagRenderState& state, bool tagsShown, RenderedTag& out) {
  Text& r = out.Replacement;
  r.clear();
  out.Indent = out.EndsLine = false;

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
      if (const auto type = InputType(tag)) Set(r, {U"{", *type, U"-TYPE FORM INPUT}"});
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
    if (tag.size() > 1 && IsHeadingDigit(tag[1])) {
      Set(r, {LineBreak, LineBreak});
      if (tagsShown) r.append(U"{HEADING ").append(1, tag[1]).append(U"} ");
      return;
    }
  }
  if (BeginsWith(tag, U"/h")) {
    r.clear();
    if (tagsShown && tag.size() > 2 && IsHeadingDigit(tag[2])) {
      Set(r, {U" {END HEADING ", tag.substr(2, 1), U"}", LineBreak, LineBreak});
    }
    return;
  }
  if (tagsShown && BeginsWith(tag, U"font")) {
    Set(r, {U" {FONT: ", tag.substr(tag.size() < 5 ? tag.size() : 5), U"} "});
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
      Set(r, {U"{IMAGE: ", ImageSource(tag), U"}"});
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
      Set(r, {U" {LINK TO: ", LinkTarget(tag), U"} "});
      return;
    }
    if (Contains(tag, U"name")) {
      Set(r, {U" {BOOKMARK: #", BookmarkName(tag), U"} "});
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

RenderedTag RenderTag(View tag, TagRenderState& state, bool tagsShown) {
  RenderedTag out;
  RenderTag(tag, state, tagsShown, out);
  return out;
}

}  // namespace sorvane
