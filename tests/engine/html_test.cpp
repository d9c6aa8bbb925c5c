// The HTML scanner: whole pages through HtmlToText, from the case files html.txt and pages.txt.
#include "html.h"

#include <gtest/gtest.h>

#include "casefile.h"
#include "testfiles.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Visible;

const CharacterNameTable& ShippedTable() {
  static const CharacterNameTable table = testing::ReadTableFile(testing::ShippedTablePath());
  return table;
}

const CharacterNameTable& SmallTable() {
  static const CharacterNameTable table =
      testing::ReadTableFile(std::string(SORVANE_FIXTURES_DIR) + "/charnames-small.dat");
  return table;
}

Text Convert(const Case& c, const Text& source) {
  const auto& table = c.Setting("Table") == U"small" ? SmallTable() : ShippedTable();
  return Visible(HtmlToText(source, c.Setting("ShowTagsOption") == U"y", table));
}

const bool Registered = [] {
  auto run = [](const Case& c) { return Convert(c, c.Input); };
  testing::RegisterCases("HtmlCases", "html.txt", run);
  testing::RegisterCases("HtmlPages", "pages.txt", run);
  return true;
}();

// The same pages with bare LF line breaks give the same text.
TEST(Html, PagesWithBareLineFeedsGiveTheSameText) {
  for (const Case& c : testing::ReadCaseFile("pages.txt")) {
    EXPECT_EQ(testing::Mark(Convert(c, CrLfToLf(c.Input))), testing::Mark(c.Expected)) << c.Title;
  }
}

TEST(Html, EmptyNumericReferenceIsCodeZero) {
  EXPECT_EQ(HtmlToText(U"a&#;b&#x;c", false, ShippedTable()), Text(U"a\0b\0c", 5));
}

TEST(Html, EmptySourceGivesEmptyText) {
  EXPECT_EQ(HtmlToText(U"", true, ShippedTable()), U"");
  EXPECT_EQ(HtmlToText(U"\r\n  \r\n", true, ShippedTable()), U"");
}

TEST(Html, MissingTableMakesEveryNameUnknown) {
  const CharacterNameTable empty;
  EXPECT_EQ(HtmlToText(U"&amp;&#233;&#8217;", true, empty), U"{SIGN: amp}é’");
}

TEST(Html, CharactersBeyondTheCodePagePassThrough) {
  EXPECT_EQ(HtmlToText(U"Ωμέγα <b>✓</b> 😀", false, ShippedTable()), U"Ωμέγα ✓ 😀");
}

TEST(Html, WorkedExamples) {
  const Text page = U"<p>Hello\nworld</p><ul><li>one<li>two</ul>";
  EXPECT_EQ(Visible(HtmlToText(page, false, ShippedTable())),
            U"\r\n\r\nHelloworld\r\n\t\r\n\t• one\r\n\t• two");
  const Text references = U"&eacute; &#233; &#xE9; &hellip; &euro; &#8217; &#x2019; &unknown;";
  EXPECT_EQ(HtmlToText(references, false, ShippedTable()), U"é é é … € ’ ’ \u00A0");
  EXPECT_EQ(HtmlToText(references, true, ShippedTable()), U"é é é … € ’ ’ {SIGN: unknown}");
}

TEST(Html, OnlyYShowsTheMarkers) {
  for (const auto& [option, expected] : std::vector<std::pair<std::string, Text>>{
           {"y", U"{BOLD}x"}, {"n", U"x"}, {"", U"x"}, {"Y", U"x"}}) {
    Store store;
    store.ShowTagsOption = option;
    Text text = U"<b>x";
    RunHtmlPasses(text, store, ShippedTable());
    EXPECT_EQ(text, expected) << option;
  }
}

}  // namespace
}  // namespace sorvane
