// The text of tags and attributes as the browser layout reads it, and the numbers and markers
// it writes.
#include "html/layout/tagtext.h"

#include <utility>

#include "html/tags.h"
#include "text/ascii.h"

namespace sorvane::browser {
namespace {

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

// The line breaks around a marker are left out.
Text WithoutLineBreaks(const Text& marker) {
  size_t begin = 0;
  while (begin < marker.size() && (marker[begin] == Cr || marker[begin] == Lf)) ++begin;
  size_t end = marker.size();
  while (end > begin && (marker[end - 1] == Cr || marker[end - 1] == Lf)) --end;
  return marker.substr(begin, end - begin);
}

}  // namespace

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
std::string_view TagName(View tag, TagNameBuffer& name) {
  std::size_t length = 0;
  for (const char32_t ch : tag) {
    if (IsAsciiWhiteSpace(ch) || ch == U'/' || ch == U'>') break;
    if (length == name.size()) return {};  // longer than any name the layout knows
    name[length++] = static_cast<char>(ch < 128 ? AsciiLower(ch) : U'?');
  }
  return {name.data(), length};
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

// An item's number as its list's type writes it.
Text ItemNumber(long long number, char32_t type) {
  if (number > 0 && (type == U'a' || type == U'A')) return Alphabetic(number, type == U'A');
  if (number > 0 && number < 4000 && (type == U'i' || type == U'I')) {
    return Roman(number, type == U'I');
  }
  return DecimalText(number);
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

}  // namespace sorvane::browser
