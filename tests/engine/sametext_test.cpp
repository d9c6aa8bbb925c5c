// What a failed comparison of two texts says: where they part, by offset, line and column, the
// shared text just before, and each side from there, with invisible characters written out.
#include "sametext.h"

#include <gtest/gtest.h>

#include <string>

#include "testtext.h"

namespace sorvane {
namespace {

// Turns a comparison that must fail into its message, so that each test can compare the whole
// wording. EXPECT_FALSE does not stop the test: should the texts agree after all, that is recorded
// and the message is still returned and compared.
std::string Message(const ::testing::AssertionResult& result) {
  EXPECT_FALSE(result);
  return result.message();
}

TEST(SameText, SameTextsAgree) {
  EXPECT_TRUE(testing::SameText("a", "b", U"one\r\ntwo", U"one\r\ntwo"));
  EXPECT_TRUE(testing::SameText("a", "b", std::string("caf\xC3\xA9"), std::string("caf\xC3\xA9")));
}

TEST(SameText, SaysWhereTheTextsPart) {
  const struct {
    const char* what;
    Text actual;
    Text expected;
    std::string message;
  } rows[] = {
      {"a character on the third line, after a CR LF and a lone LF", U"one\r\ntwo\nthree four",
       U"one\r\ntwo\nthree  four",
       "got and want part at offset 15 (line 3, column 7), after \"one\\r\\ntwo\\nthree \"\n"
       "  got:  \"four\" of 19 characters\n"
       "  want: \" four\" of 20 characters"},
      {"one side ends", U"one two", U"one",
       "got and want part at offset 3 (line 1, column 4), after \"one\"\n"
       "  got:  \" two\" of 7 characters\n"
       "  want: \"\" (the end) of 3 characters"},
      {"long sides cut short", testing::Repeat(U"a", 30) + U"b" + testing::Repeat(U"c", 40),
       testing::Repeat(U"a", 30) + U"d",
       "got and want part at offset 30 (line 1, column 31), after ...\"aaaaaaaaaaaaaaaaaaaaaaaa\"\n"
       "  got:  \"bccccccccccccccccccccccccccccccc\"... of 71 characters\n"
       "  want: \"d\" of 31 characters"},
      {"characters that do not show", Text(U"\t\0\u00A0\u00E9\u200B\"\\x", 8),
       Text(U"\t\0\u00A0\u00E9\u200B\"\\y", 8),
       "got and want part at offset 7 (line 1, column 8), after "
       "\"\\t\\u{0}\\u{A0}\xC3\xA9\\u{200B}\\\"\\\\\"\n"
       "  got:  \"x\" of 8 characters\n"
       "  want: \"y\" of 8 characters"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Message(testing::SameText("got", "want", row.actual, row.expected)), row.message)
        << row.what;
  }
}

TEST(SameText, BytesAreCountedAndShownAsBytes) {
  // The two characters share their lead byte C3 at offset 3 and part at offset 4, in the middle of
  // a character. The shared byte is therefore written out as \xC3, and the length is 6 bytes for
  // five characters.
  EXPECT_EQ(Message(testing::SameText("got", "want", std::string("caf\xC3\xA9!"),
                                      std::string("caf\xC3\xA8!"))),
            "got and want part at offset 4 (line 1, column 5), after \"caf\\xC3\"\n"
            "  got:  \"\\xA9!\" of 6 bytes\n"
            "  want: \"\\xA8!\" of 6 bytes");
}

}  // namespace
}  // namespace sorvane
