// The text of tags and attributes as the browser layout reads it, and the numbers and markers
// it writes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "html/layout/elements.h"
#include "text/text.h"

namespace sorvane::browser {

using View = std::u32string_view;
inline constexpr size_t npos = View::npos;

inline bool IsAsciiLetter(char32_t ch) {
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}
inline bool IsAsciiDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}
View Trimmed(View text);
// `text` with each run of white space one blank, none at its ends.
Text Collapsed(View text);
// The lower-case ASCII name at the start of a tag's text.
// (a name of more letters than the buffer holds is longer than any name the layout knows)
using TagNameBuffer = std::array<char, 17>;
std::string_view TagName(View tag, TagNameBuffer& name);
// A tag's attribute as written, its references not yet replaced: quoted by double or single
// quotes or unquoted; an attribute given without a value is there with an empty one.
std::optional<View> RawAttribute(View tag, std::string_view lowerName);
// A whole number as an attribute gives it: blanks, a sign and digits; nothing without a digit.
std::optional<long long> NumberIn(View text);
// An item's number as its list's type writes it.
Text ItemNumber(long long number, char32_t type);
// A readable marker as the tag rendering gives it for `tagText` (in lower case).
Text RenderedMarker(View tagText);
// The same with `part` put where the rendering shows a part of the tag text.
Text RenderedMarker(View tagText, View part);
// The level of a heading, a digit.
char32_t HeadingDigit(Element heading);

}  // namespace sorvane::browser
