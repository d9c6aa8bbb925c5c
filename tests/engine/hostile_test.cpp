// Hostile inputs: each must finish quickly (CTest's timeout guards it) and give its defined
// result.
#include <gtest/gtest.h>

#include "hexcodes/hexcodes.h"
#include "html/charnames.h"
#include "html/html.h"
#include "program/store.h"
#include "reflow/reflow.h"
#include "sametext.h"
#include "testtext.h"
#include "text/text.h"

namespace sorvane {
namespace {

using testing::Repeat;

// Counted in characters; a Text holds char32_t, so the memory taken is four times as many bytes.
constexpr size_t OneMegabyte = 1 << 20;

// Works on its own copies, so the caller's text and store stay unchanged. An empty Prestring is
// replaced by ">" before Reflow runs; a test that sets its own keeps it.
Text Reflowed(Text text, const Store& store = Store()) {
  Store withPrestring = store;
  if (withPrestring.Prestring.empty()) withPrestring.Prestring = U">";
  Reflow(text, withPrestring);
  return text;
}

TEST(Hostile, OneMegabyteLineStaysOneLine) {
  // 209715 words of five characters plus "end" make 1048578 characters, with no blank at the end.
  const Text line = Repeat(U"word ", OneMegabyte / 5) + U"end";
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(line), line);
}

TEST(Hostile, HundredThousandEmptyLinesAllStay) {
  // 100000 breaks in a row enclose 99999 empty lines. The LF text below must keep its bare LFs.
  const Text text = U"top" + Repeat(CrLf(), 100000) + U"bottom";
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(text), text);
  const Text lfText = U"top" + Repeat(U"\n", 100000) + U"bottom";
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(lfText), lfText);
}

TEST(Hostile, TenThousandNestedPrestrings) {
  const Text quote = Repeat(U"> ", 10000);
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(quote + U"one" + CrLf() + quote + U"two"),
                      quote + U"one two");
  // With mode "R" the joined line loses its quote marks too.
  Store removeAll;
  removeAll.PrestringMode = "R";
  EXPECT_PRED_FORMAT2(testing::SameText,
                      Reflowed(quote + U"one" + CrLf() + quote + U"two", removeAll), U"one two");
}

TEST(Hostile, PrestringOfThousandCharacters) {
  Store store;
  store.Prestring = Repeat(U"|", 1000);
  const Text text = store.Prestring + U" one" + CrLf() + store.Prestring + U" two";
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(text, store), store.Prestring + U" one two");
}

TEST(Hostile, LessThanNeverClosedInMegabytePage) {
  // 349525 pieces of three characters. With no ">" anywhere, the "<a" must come out as plain text.
  const Text page = U"before <a" + Repeat(CrLf() + U"x", OneMegabyte / 3);
  const Text text = HtmlToText(page, false, CharacterNameTable());
  // Stops the test on a shorter result, since back() on an empty text is undefined.
  ASSERT_GE(text.size(), 9u);
  EXPECT_EQ(text.substr(0, 9), U"before <a");
  EXPECT_EQ(text.back(), U'x');
}

TEST(Hostile, HundredThousandAmpersandsWithoutSemicolon) {
  const Text line = Repeat(U"a&", 100000);
  EXPECT_PRED_FORMAT2(testing::SameText, HtmlToText(line, false, CharacterNameTable()), line);
}

TEST(Hostile, HundredThousandSoftLineBreaks) {
  // A "=" right before the line break joins the lines, so both vanish.
  Text text = Repeat(U"ab=" + CrLf(), 100000);
  DecodeHexCodesTxt(text, U">");
  EXPECT_PRED_FORMAT2(testing::SameText, text, Repeat(U"ab", 100000));
}

TEST(Hostile, NulCharactersPassThrough) {
  // The lengths are given because a literal without one would end at its first NUL. CR LF becomes
  // one blank, so 8 characters give 7.
  const Text text(U"a\0b\r\nc\0d", 8);
  EXPECT_PRED_FORMAT2(testing::SameText, Reflowed(text), Text(U"a\0b c\0d", 7));
  EXPECT_PRED_FORMAT2(testing::SameText, HtmlToText(text, false, CharacterNameTable()),
                      Text(U"a\0b c\0d", 7));
}

}  // namespace
}  // namespace sorvane
