// The HTML elements that the browser layout knows by name, and how each is displayed.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvane {

enum class Element : std::uint8_t {
  Other,  // any element not named here: inline, its content shown
  Void,   // an element without content or end tag (meta, link, col, wbr, ...)
  A,
  Address,
  Article,
  Aside,
  B,
  Blockquote,
  Body,
  Br,
  Caption,
  Center,
  Dd,
  Details,
  Dialog,
  Dir,
  Div,
  Dl,
  Dt,
  Fieldset,
  Figcaption,
  Figure,
  Font,
  Footer,
  Form,
  H1,
  H2,
  H3,
  H4,
  H5,
  H6,
  Head,
  Header,
  Hgroup,
  Hr,
  Html,
  I,
  Img,
  Input,
  Legend,
  Li,
  Listing,
  Main,
  Menu,
  Nav,
  Noscript,
  Ol,
  Optgroup,
  Option,
  P,
  Pre,
  Script,
  Section,
  Select,
  Style,
  Summary,
  Table,
  Tbody,
  Td,
  Template,
  Textarea,
  Tfoot,
  Th,
  Thead,
  Title,
  Tr,
  U,
  Ul,
};

// The element an ASCII tag name in lower case names.
Element ElementNamed(std::string_view lowerName);

// How an element stands in the text: inline, on lines of its own, or set off by blank lines.
enum class Display : std::uint8_t { Inline, Line, Paragraph };
Display DisplayOf(Element element);

bool IsHeading(Element element);
bool IsList(Element element);
// A script, style, template, title or textarea: its text is raw, not read for tags.
inline bool HoldsRawText(Element element) {
  return element == Element::Style || element == Element::Script || element == Element::Template ||
         element == Element::Title || element == Element::Textarea;
}
// A start tag of this element ends an open paragraph.
bool ClosesParagraph(Element element);
// The elements a page's head may hold; any other start tag ends the head.
bool BelongsInHead(Element element);

}  // namespace sorvane
