// Tag rendering: line breaks, list items, rules, table tabs and readable markers from tags.
// The rules are tried in a fixed order; a rule either stops the rendering or lets the following
// rules replace what it put in place.
#include "tags.h"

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

bool Is(View tag, View text) {
  return tag == text;
}
bool BeginsWith(View tag, View text) {
  return tag.substr(0, text.size()) == text;
}
bool Contains(View tag, View text) {
  return tag.find(text) != View::npos;
}

Text Tabs(int count) {
  return Text(static_cast<size_t>(count), Tab);
}

// The text between the first double quote at or after `from` and the next one; without a
// closing quote, the rest of the tag text. Nothing when no quote follows `from`.
std::optional<Text> QuotedFrom(View tag, size_t from) {
  const size_t open = tag.find(Quote, from);
  if (open == View::npos) return std::nullopt;
  const size_t close = tag.find(Quote, open + 1);
  return Text(tag.substr(open + 1, close == View::npos ? View::npos : close - open - 1));
}

// The unquoted value after an attribute name that ends before `from`: blanks, one "=" and
// blanks are passed over, and the value runs to the next blank or the end of the tag text.
Text UnquotedFrom(View tag, size_t from) {
  auto skipBlanks = [&]() {
    while (from < tag.size() && tag[from] == Blank) ++from;
  };
  skipBlanks();
  if (from < tag.size() && tag[from] == U'=') ++from;
  skipBlanks();
  const size_t blank = tag.find(Blank, from);
  return Text(tag.substr(from, blank == View::npos ? View::npos : blank - from));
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
Text ImageSource(View tag) {
  const auto value = QuotedFrom(tag, tag.find(U"img src="));
  return value ? *value : Text(tag);
}

// The target of a link. Unquoted, a plain anchor's target starts at the eighth character of the
// tag text ("a href=" before it) and ends before the first blank after "href"; where that does
// not fit the tag, the target is the unquoted value after "href".
Text LinkTarget(View tag) {
  constexpr size_t PlainAnchorTargetStart = 7;  // after "a href="
  const size_t href = tag.find(U"href");
  const size_t afterName = href + 4;
  if (auto value = QuotedFrom(tag, afterName)) return *value;
  const size_t blank = tag.find(Blank, afterName);
  if (blank == View::npos && tag.size() >= PlainAnchorTargetStart) {
    return Text(tag.substr(PlainAnchorTargetStart));
  }
  if (blank != View::npos && blank >= PlainAnchorTargetStart) {
    return Text(tag.substr(PlainAnchorTargetStart, blank - PlainAnchorTargetStart));
  }
  return UnquotedFrom(tag, afterName);
}

// The name of a bookmark: quoted after "name", else the unquoted value after it.
Text BookmarkName(View tag) {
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

RenderedTag RenderTag(const Text& tagText, TagRenderState& state, bool tagsShown) {
  const View tag = tagText;
  const Text& crLf = CrLf();
  RenderedTag out;
  Text& r = out.Replacement;

  // Inside a script element every tag is dropped; its end tag ends the element.
  if (state.InScript) {
    if (BeginsWith(tag, U"/script")) state.InScript = false;
    return out;
  }
  if (BeginsWith(tag, U"script")) {
    if (tagsShown) r = U"{JAVASCRIPT}";
    state.InScript = true;
    return out;
  }
  if (BeginsWith(tag, U"meta")) return out;
  if (BeginsWith(tag, U"input")) {
    if (tagsShown) {
      if (const auto type = InputType(tag)) r = U"{" + *type + U"-TYPE FORM INPUT}";
    }
    return out;
  }
  if (Is(tag, U"option")) {
    r = tagsShown ? crLf + U"{FORM OPTION:} " : crLf + U" " + AnsiChar(141) + U" ";
    return out;
  }
  if (tagsShown && Is(tag, U"center")) {
    r = U"{CENTER} ";
    return out;
  }
  if (tagsShown && Is(tag, U"/center")) {
    r = U"{END CENTER} ";
    return out;
  }
  // A paragraph, the end of the title and a line break end the line here and indent what
  // follows to the list level.
  if (Is(tag, U"p") || Is(tag, U"/title")) {
    r = crLf + crLf;
    out.Indent = out.EndsLine = true;
    return out;
  }
  if (Is(tag, U"br")) {
    r = crLf;
    out.Indent = out.EndsLine = true;
    return out;
  }
  if (tagsShown && Is(tag, U"title")) r = U"{TITLE} ";
  // Headings h1 to h9; any other tag beginning with "h" (head, html, hr) goes on.
  if (BeginsWith(tag, U"h")) {
    r.clear();
    if (tag.size() > 1 && IsHeadingDigit(tag[1])) {
      r = crLf + crLf;
      if (tagsShown) r += U"{HEADING " + Text(1, tag[1]) + U"} ";
      return out;
    }
  }
  if (BeginsWith(tag, U"/h")) {
    r.clear();
    if (tagsShown && tag.size() > 2 && IsHeadingDigit(tag[2])) {
      r = U" {END HEADING " + Text(1, tag[2]) + U"}" + crLf + crLf;
    }
    return out;
  }
  if (tagsShown && BeginsWith(tag, U"font")) {
    r = U" {FONT: " + Text(tag.substr(tag.size() < 5 ? tag.size() : 5)) + U"} ";
    return out;
  }
  if (tagsShown && Is(tag, U"/font")) {
    r = U" {END FONT} ";
    return out;
  }
  if (BeginsWith(tag, U"ul") || BeginsWith(tag, U"dir") || BeginsWith(tag, U"menu")) {
    r = crLf;
    OpenList(state, Text{AnsiChar(BulletCode), Blank});
    out.Indent = true;
    return out;
  }
  if (BeginsWith(tag, U"ol")) {
    r = crLf;
    OpenList(state, U"#");
    state.ItemNumber = 1;
    out.Indent = true;
    return out;
  }
  if (Is(tag, U"li")) {
    r = crLf + Tabs(state.ListLevel);
    if (state.ListMarker == U"#") {
      r += DecimalText(state.ItemNumber) + U". ";
      if (state.ItemNumber < MaxItemNumber) ++state.ItemNumber;
    } else {
      r += state.ListMarker;
    }
    return out;
  }
  if (Is(tag, U"/ol") || Is(tag, U"/ul") || Is(tag, U"/dir") || Is(tag, U"/menu")) {
    r.clear();
    if (state.ListLevel > 0) --state.ListLevel;
  }
  if (Contains(tag, U"img src=")) {
    r = tagsShown ? U"{IMAGE: " + ImageSource(tag) + U"}" : Text();
    return out;
  }
  if (BeginsWith(tag, U"hr")) r = crLf + Text(RuleWidth, U'-') + crLf;
  if (tagsShown) {
    if (Is(tag, U"b")) r = U"{BOLD}";
    if (Is(tag, U"/b")) r = U"{END BOLD}";
    if (Is(tag, U"i")) r = U"{ITALICS}";
    if (Is(tag, U"/i")) r = U"{END ITALICS}";
    if (Is(tag, U"u")) r = U"{UNDERSCORE}";
    if (Is(tag, U"/u")) r = U"{END UNDERSCORE}";
    if (Contains(tag, U"href")) {
      r = U" {LINK TO: " + LinkTarget(tag) + U"} ";
      return out;
    }
    if (Contains(tag, U"name")) {
      r = U" {BOOKMARK: #" + BookmarkName(tag) + U"} ";
      return out;
    }
  }
  if (BeginsWith(tag, U"table")) {
    r = crLf + (tagsShown ? Text(U"{START TABLE}") : Text()) + crLf;
    state.TableJustStarted = true;
    return out;
  }
  if (BeginsWith(tag, U"tr")) {
    r = state.TableJustStarted ? Text() : (tagsShown ? U"{NEW TABLE ROW}" : Text()) + crLf;
    state.TableJustStarted = false;
    state.RowJustStarted = true;
    return out;
  }
  if (BeginsWith(tag, U"td")) {
    r = state.RowJustStarted ? Text() : tagsShown ? Text(U"{NEW TABLE FIELD}") : Text(1, Tab);
    state.RowJustStarted = false;
    return out;
  }
  if (tagsShown && Is(tag, U"/table")) r = U"{END OF TABLE}";
  return out;
}

}  // namespace sorvane
