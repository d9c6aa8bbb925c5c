// The browser layout: the pages of the case file layout.txt, whole and in pieces, and what a
// case file cannot show (deep nesting, pages far larger than what the layout holds).
#include "html/layout/browserlayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "casefile.h"
#include "sametext.h"
#include "testfiles.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;

using testing::ShippedTable;

bool TagsShown(const Case& c) {
  return c.Setting("ShowTagsOption") == U"y";
}

testing::ChainFactory Layout(bool tagsShown) {
  return [tagsShown](TextSink& out) {
    return std::make_unique<BrowserLayoutPass>(tagsShown, ShippedTable(), out);
  };
}

// Each page of the case file, whole, wherever the pieces end, and with bare LF line breaks.
class LayoutCase : public testing::CaseTest {};

// (the case file writes a no-break space as "⍽")
TEST_P(LayoutCase, Whole) {
  const Case& c = TestCase();
  EXPECT_PRED_FORMAT2(testing::SameText,
                      testing::Visible(BrowserLayoutToText(c.Input, TagsShown(c), ShippedTable())),
                      c.Expected);
}

TEST_P(LayoutCase, InPieces) {
  const Case& c = TestCase();
  EXPECT_TRUE(testing::SameWhereverCut(Layout(TagsShown(c)), c.Input));
}

TEST_P(LayoutCase, WithLfBreaks) {
  const Case& c = TestCase();
  EXPECT_PRED_FORMAT2(
      testing::SameText,
      testing::Visible(BrowserLayoutToText(CrLfToLf(c.Input), TagsShown(c), ShippedTable())),
      c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutCase, testing::CasesOf("layout.txt"), testing::CaseName);

// Lists and quotes indent no further from depth 32 on.
// A numeric reference beyond the last character names none and stays as it was written,
// however many digits it has.
TEST(Layout, NumericReferencesOfManyDigitsNameNoCharacter) {
  for (const Text& page : {Text(U"a&#99999999;b &#x99999999;c"),
                           U"a&#" + Text(40, U'6') + U";b &#x" + Text(40, U'f') + U";c"}) {
    for (const bool shown : {false, true}) {
      EXPECT_EQ(BrowserLayoutToText(page, shown, ShippedTable()), page) << shown;
    }
  }
}

// A title or an attribute value longer than is kept is cut after as many characters whether its
// line breaks are CR LF or LF.
TEST(Layout, LongTitlesAndValuesAreCutAlikeWithEitherLineBreak) {
  const Text lines = testing::Repeat(U"word\n", 20000);
  for (const Text& page :
       {U"<title>" + lines + U"</title>x", U"<p><img src=\"a.png\" alt=\"" + lines + U"\">x"}) {
    Text crLf;
    for (const char32_t ch : page) crLf += ch == U'\n' ? Text(U"\r\n") : Text(1, ch);
    EXPECT_EQ(BrowserLayoutToText(crLf, false, ShippedTable()),
              BrowserLayoutToText(page, false, ShippedTable()));
  }
}

TEST(Layout, NestingIndentsUpToDepth32) {
  constexpr int Deep = 40;
  const Text lists = testing::Repeat(U"<ul><li>x", Deep);
  const Text listed = BrowserLayoutToText(lists, false, ShippedTable());
  const size_t lastLine = listed.rfind(U'\n') + 1;
  EXPECT_EQ(listed.substr(lastLine), Text(size_t{2} * 31, Blank) + U"▪ x");
  const Text quotes = testing::Repeat(U"<blockquote>", Deep) + U"x";
  EXPECT_EQ(BrowserLayoutToText(quotes, false, ShippedTable()), testing::Repeat(U"> ", 32) + U"x");
}

// Pages far larger than what the layout holds: a table of several megabytes laid out as it
// comes (whole or in pieces, the same text), one huge cell, many links and a long tag.
TEST(Layout, LargePagesGiveTheirTextWhateverTheirSize) {
  const Text row = U"<tr><td>cell one</td><td>two</td></tr>";
  const Text bigTable = U"<table>" + testing::Repeat(row, 400000) + U"</table>after";
  const Text laidOut = BrowserLayoutToText(bigTable, false, ShippedTable());
  EXPECT_TRUE(laidOut == testing::Repeat(U"cell one\ttwo\r\n", 400000) + U"\r\nafter");
  EXPECT_TRUE(testing::ResultInPiecesOf(Layout(false), bigTable, 4093) == laidOut);

  const Text bigCell = U"<table><tr><td>" + testing::Repeat(U"word ", 1000000) + U"<td>x</table>";
  const Text cellOut = BrowserLayoutToText(bigCell, false, ShippedTable());
  EXPECT_EQ(cellOut.size(), 5 * 1000000 - 1 + 2);  // the words, a TAB and x
  EXPECT_TRUE(testing::ResultInPiecesOf(Layout(false), bigCell, 65521) == cellOut);

  Text links;
  for (int i = 0; i < 300000; ++i) {
    links += U"<a href=\"https://example.org/page" + DecimalText(i % 200000) + U".htm\">l</a>";
  }
  const Text linked = BrowserLayoutToText(links, false, ShippedTable());
  EXPECT_NE(linked.find(U"l[200000]l[1]"), Text::npos);
  const Text last = U"\r\n[200000] https://example.org/page199999.htm";
  EXPECT_EQ(linked.substr(linked.size() - last.size()), last);

  // a reversed list too long to be held counts down from the items seen so far
  constexpr long long Items = 100000;
  const Text longList = U"<ol reversed>" + testing::Repeat(U"<li>item", Items) + U"</ol>";
  const Text numbered = BrowserLayoutToText(longList, false, ShippedTable());
  const long long first = std::stoll(EncodeUtf8(numbered.substr(0, numbered.find(U'.'))));
  EXPECT_GT(first, Items / 10);
  EXPECT_LT(first, Items);
  const Text lastItem = U"\r\n" + DecimalText(first - Items + 1) + U". item";
  EXPECT_EQ(numbered.substr(numbered.size() - lastItem.size()), lastItem);
  EXPECT_TRUE(testing::ResultInPiecesOf(Layout(false), longList, 4093) == numbered);

  const Text longTag = U"<img alt=\"x\" src=\"" + testing::Repeat(U"A", 3000000) + U"\">y";
  EXPECT_EQ(BrowserLayoutToText(longTag, false, ShippedTable()), U"[x]y");
}

}  // namespace
}  // namespace sorvane
