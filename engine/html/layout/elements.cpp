// The elements by name, in a sorted table.
#include "html/layout/elements.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace sorvane {
namespace {

// Finds the Element for a tag's name and answers what the layout asks about an element: how it is
// displayed, and whether it is a heading, a list, ends a paragraph or may stand in the head. Names
// is the one table to edit. At compile time its names of up to eight letters are copied into Keys
// as numbers, and ElementNamed searches Keys for those and Names for longer ones. ClosesParagraph
// builds on DisplayOf, so a change there reaches both. All of it is constant data and functions
// without state.
struct Named {
  std::string_view name;
  Element element;
};

// clang-format off
constexpr std::array<Named, 78> Names = {{
    {"a", Element::A},
    {"address", Element::Address},
    {"area", Element::Void},
    {"article", Element::Article},
    {"aside", Element::Aside},
    {"b", Element::B},
    {"base", Element::Void},
    {"blockquote", Element::Blockquote},
    {"body", Element::Body},
    {"br", Element::Br},
    {"caption", Element::Caption},
    {"center", Element::Center},
    {"col", Element::Void},
    {"colgroup", Element::Void},
    {"dd", Element::Dd},
    {"details", Element::Details},
    {"dialog", Element::Dialog},
    {"dir", Element::Dir},
    {"div", Element::Div},
    {"dl", Element::Dl},
    {"dt", Element::Dt},
    {"embed", Element::Void},
    {"fieldset", Element::Fieldset},
    {"figcaption", Element::Figcaption},
    {"figure", Element::Figure},
    {"font", Element::Font},
    {"footer", Element::Footer},
    {"form", Element::Form},
    {"h1", Element::H1},
    {"h2", Element::H2},
    {"h3", Element::H3},
    {"h4", Element::H4},
    {"h5", Element::H5},
    {"h6", Element::H6},
    {"head", Element::Head},
    {"header", Element::Header},
    {"hgroup", Element::Hgroup},
    {"hr", Element::Hr},
    {"html", Element::Html},
    {"i", Element::I},
    {"img", Element::Img},
    {"input", Element::Input},
    {"keygen", Element::Void},
    {"legend", Element::Legend},
    {"li", Element::Li},
    {"link", Element::Void},
    {"listing", Element::Listing},
    {"main", Element::Main},
    {"menu", Element::Menu},
    {"meta", Element::Void},
    {"nav", Element::Nav},
    {"noscript", Element::Noscript},
    {"ol", Element::Ol},
    {"optgroup", Element::Optgroup},
    {"option", Element::Option},
    {"p", Element::P},
    {"param", Element::Void},
    {"pre", Element::Pre},
    {"script", Element::Script},
    {"section", Element::Section},
    {"select", Element::Select},
    {"source", Element::Void},
    {"style", Element::Style},
    {"summary", Element::Summary},
    {"table", Element::Table},
    {"tbody", Element::Tbody},
    {"td", Element::Td},
    {"template", Element::Template},
    {"textarea", Element::Textarea},
    {"tfoot", Element::Tfoot},
    {"th", Element::Th},
    {"thead", Element::Thead},
    {"title", Element::Title},
    {"tr", Element::Tr},
    {"track", Element::Void},
    {"u", Element::U},
    {"ul", Element::Ul},
    {"wbr", Element::Void},
}};
// clang-format on

static_assert(std::is_sorted(Names.begin(), Names.end(),
                             [](const Named& a, const Named& b) { return a.name < b.name; }));

}  // namespace

namespace {

// A name of up to eight letters packed into one number, its first letter highest: no two names
// give the same number (no name holds a NUL).
constexpr std::size_t PackedLength = 8;
// Takes at most eight characters; with more, the first ones would be shifted out and different
// names could collide. "h1" gives 0x68 << 8 | 0x31, which is 0x6831. The cast keeps a negative
// char from setting all the higher bits.
constexpr std::uint64_t Packed(std::string_view name) {
  std::uint64_t key = 0;
  for (const char ch : name) key = key << 8 | static_cast<unsigned char>(ch);
  return key;
}

struct Keyed {
  std::uint64_t key;
  Element element;
};

// Counted with the same condition that fills Keys below, so no slot is left over. An unused one
// would have key 0, which is what an empty name packs to.
constexpr std::size_t ShortNames = static_cast<std::size_t>(std::count_if(
    Names.begin(), Names.end(), [](const Named& n) { return n.name.size() <= PackedLength; }));

// The names of up to eight letters by their numbers, sorted: a tag's name is found by a few
// comparisons of numbers.
constexpr std::array<Keyed, ShortNames> Keys = [] {
  std::array<Keyed, ShortNames> keys{};
  std::size_t at = 0;
  for (const Named& n : Names) {
    if (n.name.size() <= PackedLength) keys[at++] = {Packed(n.name), n.element};
  }
  // The order of Names does not carry over, because shorter names have smaller numbers: "u" (0x75)
  // comes before "br" (0x6272), though "br" comes first by letters. The binary search needs the
  // order of the numbers.
  std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  return keys;
}();

}  // namespace

// The name must already be in lower case, as "DIV" would come out as Other. An empty name gives
// Other too.
Element ElementNamed(std::string_view lowerName) {
  if (lowerName.size() <= PackedLength) {
    const std::uint64_t key = Packed(lowerName);
    const auto it =
        std::lower_bound(Keys.begin(), Keys.end(), key,
                         [](const Keyed& k, std::uint64_t value) { return k.key < value; });
    // lower_bound gives the first key not below the one sought, which need not be equal: "q"
    // (0x71) lands on "u" (0x75) and so gives Other.
    return it != Keys.end() && it->key == key ? it->element : Element::Other;
  }
  // Longer names, such as "blockquote", are compared as strings. This relies on the order that the
  // static_assert checks.
  const auto it =
      std::lower_bound(Names.begin(), Names.end(), lowerName,
                       [](const Named& n, std::string_view name) { return n.name < name; });
  return it != Names.end() && it->name == lowerName ? it->element : Element::Other;
}

// Block asks for two line breaks around a Paragraph element and for one around anything else,
// Inline included. An element that is to stay within its line therefore has to be dealt with in
// StartTag before Block is reached; leaving it out here is not enough.
Display DisplayOf(Element element) {
  switch (element) {
    case Element::P:
    case Element::H1:
    case Element::H2:
    case Element::H3:
    case Element::H4:
    case Element::H5:
    case Element::H6:
    case Element::Pre:
    case Element::Listing:
    case Element::Blockquote:
    case Element::Figure:
    case Element::Table:
    case Element::Hr:
    case Element::Dl:
      return Display::Paragraph;
    case Element::Address:
    case Element::Article:
    case Element::Aside:
    case Element::Caption:
    case Element::Center:
    case Element::Dd:
    case Element::Details:
    case Element::Dialog:
    case Element::Dir:
    case Element::Div:
    case Element::Dt:
    case Element::Fieldset:
    case Element::Figcaption:
    case Element::Footer:
    case Element::Form:
    case Element::Header:
    case Element::Hgroup:
    case Element::Legend:
    case Element::Li:
    case Element::Main:
    case Element::Menu:
    case Element::Nav:
    case Element::Noscript:
    case Element::Ol:
    case Element::Optgroup:
    case Element::Option:
    case Element::Section:
    case Element::Summary:
    case Element::Textarea:
    case Element::Tr:
    case Element::Ul:
      return Display::Line;
    default:
      return Display::Inline;
  }
}

// Relies on H1 to H6 standing together and in order in the enum: a member put between them would
// count as a heading.
bool IsHeading(Element element) {
  return element >= Element::H1 && element <= Element::H6;
}

// Block and EndTag name the same four as stops when they look for an open item, so a new kind of
// list has to be added there too.
bool IsList(Element element) {
  return element == Element::Ul || element == Element::Ol || element == Element::Dir ||
         element == Element::Menu;
}

// The cases listed are displayed on lines of their own yet leave an open paragraph open. For the
// rest the display decides: Div is Line and closes it, while Td is not in DisplayOf, counts as
// Inline and does not.
bool ClosesParagraph(Element element) {
  switch (element) {
    case Element::Caption:
    case Element::Legend:
    case Element::Noscript:
    case Element::Optgroup:
    case Element::Option:
    case Element::Textarea:
    case Element::Tr:
      return false;
    default:
      return DisplayOf(element) != Display::Inline;
  }
}

// StartTag ends the head at the first element for which this is false. That includes Body and
// Other, so a tag with an unknown name ends it as well, while Void lets names such as "meta" and
// "link" pass.
bool BelongsInHead(Element element) {
  switch (element) {
    case Element::Void:
    case Element::Title:
    case Element::Style:
    case Element::Script:
    case Element::Template:
    case Element::Noscript:
    case Element::Head:
    case Element::Html:
      return true;
    default:
      return false;
  }
}

}  // namespace sorvane
