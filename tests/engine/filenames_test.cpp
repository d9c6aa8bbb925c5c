// File names as text that keeps every byte: what a name shows, and that its bytes come back.
#include "program/filenames.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

struct NameRow {
  const char* Name;
  std::string Bytes;
  Text Shown;
};

const NameRow NameRows[] = {
    {"Ascii", "/home/me/mail.txt", U"/home/me/mail.txt"},
    {"Utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x84.txt", U"caf\u00E9 \u20AC \U0001F4C4.txt"},
    {"Windows1252Byte", "caf\xE9.txt", U"caf\uFFFD.txt"},
    {"EveryByteOfAnIllFormedSequence", "\xC3\x28\xE2\x82", U"\uFFFD(\uFFFD\uFFFD"},
    {"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"Utf16Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadBeyondUnicode", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFx", U"\uFEFFx"},
    {"Empty", "", U""},
};

TEST(FileNames, BytesComeBackAndShowAsTheyShould) {
  for (const NameRow& row : NameRows) {
    const Text name = FileNameFromBytes(row.Bytes);
    EXPECT_EQ(FileNameBytes(name), row.Bytes) << row.Name;
    EXPECT_EQ(ShownFileName(name), row.Shown) << row.Name;
  }
}

// A message shows a control character as "?" (a name keeps it, and the lists show it as it is).
TEST(FileNames, MessagesShowControlCharactersAsQuestionMarks) {
  const Text name = FileNameFromBytes(
      "a\x1B[1m\t\x7F\xC2\x9B\xE9\xC2\xA0"
      "b");
  EXPECT_EQ(FileNameInMessage(name), U"a?[1m???\uFFFD\u00A0b");
  EXPECT_EQ(ShownFileName(name), U"a\x1B[1m\t\x7F\u009B\uFFFD\u00A0b");
}

TEST(FileNames, EveryByteValueRoundTrips) {
  std::string bytes;
  for (int value = 1; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  EXPECT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes);
  EXPECT_EQ(FileNameFromBytes("\xE9"), Text(1, char32_t{0xDCE9}));
}

// Text that did not come from bytes: a code that is no character is written as U+FFFD.
TEST(FileNames, CodesThatAreNoCharactersBecomeTheReplacementCharacter) {
  EXPECT_EQ(FileNameBytes(Text(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(FileNames, PagesAreNamedByTheirEnding) {
  for (const Text& name :
       {Text(U"page.htm"), Text(U"/tmp/Page.HTML"), Text(U"x.Htm"), Text(U".html")}) {
    EXPECT_TRUE(NamesHtmlPage(name)) << EncodeUtf8(name);
  }
  for (const Text& name : {Text(U"page.txt"), Text(U"page.htm.txt"), Text(U"page.xhtml5"),
                           Text(U"htm"), Text(U"page.ht"), Text(U"")}) {
    EXPECT_FALSE(NamesHtmlPage(name)) << EncodeUtf8(name);
  }
}

}  // namespace
}  // namespace sorvane
