// The HTML scanner: whole pages through HtmlToText, from the case files html.txt and pages.txt,
// and the same pages fed to the pass in pieces.
#include "html/html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "casefile.h"
#include "program/driver.h"
#include "testfiles.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Visible;

using testing::ShippedTable;

const CharacterNameTable& SmallTable() {
  static const CharacterNameTable table =
      testing::ReadTableFile(std::string(SORVANE_FIXTURES_DIR) + "/charnames-small.dat");
  return table;
}

const CharacterNameTable& TableFor(const Case& c) {
  return c.Setting("Table") == U"small" ? SmallTable() : ShippedTable();
}

Text Convert(const Case& c, const Text& source) {
  return Visible(HtmlToText(source, c.Setting("ShowTagsOption") == U"y", TableFor(c)));
}

testing::ChainFactory Scanner(bool tagsShown, const CharacterNameTable& table) {
  return [tagsShown, &table](TextSink& out) {
    return std::make_unique<HtmlPass>(tagsShown, table, out);
  };
}

// Each case of both files, converted whole and fed to the pass in pieces; the pages also with
// bare LF line breaks, which give the same text.
class HtmlCase : public testing::CaseTest {
 protected:
  Text Converted(const Text& source) const { return Convert(TestCase(), source); }
  testing::ChainFactory Pass() const {
    return Scanner(TestCase().Setting("ShowTagsOption") == U"y", TableFor(TestCase()));
  }
};

TEST_P(HtmlCase, Whole) {
  EXPECT_PRED_FORMAT2(testing::SameText, Converted(TestCase().Input), TestCase().Expected);
}

TEST_P(HtmlCase, InPieces) {
  EXPECT_TRUE(testing::SameWhereverCut(Pass(), TestCase().Input));
}

INSTANTIATE_TEST_SUITE_P(Html, HtmlCase, testing::CasesOf("html.txt"), testing::CaseName);
INSTANTIATE_TEST_SUITE_P(Pages, HtmlCase, testing::CasesOf("pages.txt"), testing::CaseName);

class PageCase : public HtmlCase {};

TEST_P(PageCase, WholeWithLfBreaks) {
  EXPECT_PRED_FORMAT2(testing::SameText, Converted(CrLfToLf(TestCase().Input)),
                      TestCase().Expected);
}

TEST_P(PageCase, InPiecesWithLfBreaks) {
  EXPECT_TRUE(testing::SameWhereverCut(Pass(), CrLfToLf(TestCase().Input)));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCase, testing::CasesOf("pages.txt"), testing::CaseName);

// The places where a cut matters, each cut at every position: the page's text, and the same
// text from any pieces.
TEST(Html, CutsInsideTagsReferencesAndBreaks) {
  const std::vector<std::tuple<Text, bool, Text>> cases = {
      {U"a<br>b", false, U"a\r\nb"},                                    // a tag
      {U"see <a\r\nhref=\"x\">it</a>", true, U"see  {LINK TO: x} it"},  // a tag over two lines
      {U"<b\n\n<i\nx>y", true, U"y"},          // a tag over lines, another "<" inside it
      {U"a <b\r\nc", false, U"a <b c"},        // a "<" that no ">" follows
      {U"x &amp; y", false, U"x & y"},         // a named reference
      {U"&#233;&#8217;", false, U"é’"},        // numeric references
      {U"one\r\ntwo\r\n", false, U"one two"},  // CR LF breaks
      {U"end  \r\n  \r\n   ", false, U"end"},  // blanks at the end
      {U"a&#32;&#32;\r\n&#32;", false, U"a"},  // blanks from references at the end
      {U"a<br>&#13;", false, U"a\r\n\r"},      // a CR the line's separator follows
      {U"a&#13;&#32;", false, U"a\r"},         // a CR with a blank after it
      {U"a&#32;&#13;b", false, U"a \rb"},      // blanks and a CR that text follows
  };
  for (const auto& [page, tagsShown, expected] : cases) {
    EXPECT_EQ(HtmlToText(page, tagsShown, ShippedTable()), expected) << testing::Mark(page);
    EXPECT_EQ(testing::FirstDifferingCut(Scanner(tagsShown, ShippedTable()), page),
              std::u32string_view::npos)
        << testing::Mark(page);
  }
}

// Lines and tags far longer than what the pass keeps as it is: a line's fate decided only at its
// end, a long tag rendered from its text held a byte a character or in full, and references
// across the stretches in which a long line is replaced. Each is fed whole and in pieces.
TEST(Html, LongLinesAndTagsGiveTheirTextWhateverTheirLength) {
  constexpr size_t Long = 100000;
  const Text words = testing::Repeat(U"Word ", Long / 5);
  const Text lower = testing::Repeat(U"word ", Long / 5);
  const Text wide = testing::Repeat(U"Ωord ", Long / 5);
  const std::vector<std::tuple<const char*, Text, bool, Text>> cases = {
      {"a long line that ends inside a script", words + U"<script>\n</script>x", false, U"x"},
      {"a long line that leaves a script", U"<script>" + words + U"</script>x", false,
       words + U"x"},
      {"a long line inside a script", U"<script>\n" + words + U"\n</script>x", true,
       U"\r\n{JAVASCRIPT}\r\nx"},
      {"a long closed tag, in capitals", U"<IMG SRC=\"" + words + U"\">x", true,
       U"{IMAGE: " + lower + U"}x"},
      {"a long closed tag with a character from 256 on", U"<img src=\"" + wide + U"\">x", true,
       U"{IMAGE: " + InLowerCase(wide) + U"}x"},
      {"a long closed tag with a few characters from 256 on",
       U"<IMG SRC=\"" + words + U"ŸΩ" + words + U"\">x", true,
       U"{IMAGE: " + lower + U"ÿΩ" + lower + U"}x"},
      {"a long input type, shown in capitals", U"<input type=\"" + lower + U"\">", true,
       U"{" + InUpperCase(lower) + U"-TYPE FORM INPUT}"},
      {"a long tag over many lines", U"<a href=\"x\"" + testing::Repeat(U"\r\n  b", Long) + U">y",
       true, U" {LINK TO: x} y"},
      {"a long closed tag with U+0100, U+10FFFF and NULs beside them",
       U"<img src=\"" + words + Text(U"\0Ā\0", 3) + words + Text(U"\U0010FFFF\0", 2) + U"\">x",
       true, U"{IMAGE: " + lower + Text(U"\0Ā\0", 3) + lower + Text(U"\U0010FFFF\0", 2) + U"}x"},
      {"a long unclosed tag", U"x <" + words, false, U"x <" + words.substr(0, words.size() - 1)},
      {"a long unclosed tag with a wide character", U"x <" + words + U"Ω", false,
       U"x <" + words + U"Ω"},
      {"references across stretches", testing::Repeat(U"&amp;&#65;", Long), false,
       testing::Repeat(U"&A", Long)},
  };
  for (const auto& [what, page, tagsShown, expected] : cases) {
    SCOPED_TRACE(what);
    const Text whole = HtmlToText(page, tagsShown, ShippedTable());
    EXPECT_TRUE(whole == expected) << testing::Mark(whole.substr(0, 80));
    for (const size_t piece : {size_t{1}, size_t{4093}}) {
      EXPECT_TRUE(testing::ResultInPiecesOf(Scanner(tagsShown, ShippedTable()), page, piece) ==
                  whole)
          << piece;
    }
  }
}

// Every level of a nested list counts, but its items are indented by at most MaxListIndent
// tabs: a line of tens of thousands of levels gives a few bytes a source character, held
// compactly until its end. A numbered list that deep still counts its items (and the marker
// stays that of the list opened last).
TEST(Html, DeepListsIndentNoFurtherThanTheCap) {
  const auto tabs = [](size_t level) { return Text(std::min<size_t>(level, MaxListIndent), Tab); };
  for (const size_t levels : {size_t{3}, size_t{70}, size_t{70000}}) {
    SCOPED_TRACE(levels);
    Text expected;
    for (size_t level = 1; level <= levels; ++level) {
      expected += U"\r\n" + tabs(level) + U"\r\n" + tabs(level) + AnsiChar(149) + U" ";
    }
    const Text page = testing::Repeat(U"<ul><li>", levels) + U"<ol><li>a<li>b</ol><li>c";
    expected += U"\r\n" + tabs(levels + 1) + U"\r\n" + tabs(levels + 1) + U"1. a\r\n" +
                tabs(levels + 1) + U"2. b\r\n" + tabs(levels) + U"3. c";
    const Text whole = HtmlToText(page, false, ShippedTable());
    EXPECT_TRUE(whole == expected) << testing::Mark(whole.substr(0, 200));
    EXPECT_TRUE(testing::ResultInPiecesOf(Scanner(false, ShippedTable()), page, 4093) == whole);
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
            U"\r\n\r\nHello world\r\n\t\r\n\t• one\r\n\t• two");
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
