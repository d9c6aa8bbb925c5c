// The character-name table: reading the file's records, converting their values, finding the
// file and looking names up.
#include "html/charnames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "testfiles.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadTableFile;
using testing::WriteFileBytes;

CharacterNameTable Read(const std::string& bytes) {
  CharacterNameTable table;
  ReadCharacterNames(table, bytes);
  return table;
}

std::optional<Text> Lookup(const CharacterNameTable& table, const Text& name) {
  return LookupCharacterName(table, name);
}

TEST(CharacterNames, RecordsOfTheSmallTable) {
  const auto table = ReadTableFile(fs::path(SORVANE_FIXTURES_DIR) / "charnames-small.dat");
  EXPECT_EQ(Lookup(table, U"amp"), U"&");         // the first of two records wins
  EXPECT_EQ(Lookup(table, U"AMP"), U"A");         // names are case-sensitive
  EXPECT_EQ(Lookup(table, U"eacute"), U"é");      // blanks before and after plain fields go
  EXPECT_EQ(Lookup(table, U"comma,name"), U"x");  // quoted fields may hold commas
  EXPECT_EQ(Lookup(table, U"one"), U"1");         // one character is itself, not a code
  EXPECT_EQ(Lookup(table, U"unclosed"), U"q");    // a quote without its end runs to the line end
  EXPECT_EQ(Lookup(table, U"lt"), U"<");          // a bare LF ends a line
  EXPECT_EQ(Lookup(table, U"rsquo"), U"’");       // above 255: the Unicode character
  EXPECT_EQ(Lookup(table, U"#8364"), U"E");
  EXPECT_EQ(Lookup(table, U"zwnj"), U"");
  EXPECT_EQ(Lookup(table, U"quot"), U"\"");
  EXPECT_EQ(Lookup(table, U"odd"), U"#abc");  // no number: the value as written
  EXPECT_EQ(Lookup(table, U"surrogate"), U"#55296");
  EXPECT_EQ(Lookup(table, U"huge"), U"#99999999999999999999");
  EXPECT_EQ(Lookup(table, U"space"), U" ");
  EXPECT_EQ(Lookup(table, U"split"), U"A");     // fields run on across lines, two a record
  EXPECT_EQ(Lookup(table, U"last"), U"");       // a name without a value at the end
  EXPECT_EQ(Lookup(table, U""), std::nullopt);  // an empty line is no record
  EXPECT_EQ(Lookup(table, U"#65"), std::nullopt);
}

TEST(CharacterNames, CodesUpTo255AreAnsiCharacters) {
  const auto table = Read("euro,#128\r\nnbsp,#160\r\nlead,#0233\r\n");
  EXPECT_EQ(Lookup(table, U"euro"), U"€");
  EXPECT_EQ(Lookup(table, U"nbsp"), U"\u00A0");
  EXPECT_EQ(Lookup(table, U"lead"), U"é");
}

// A table planted where the program reads it: a value field longer than a character's needs, or
// a value with a control character (a code or the character itself), names no character, and a
// later record of the same name does not answer for it; a tab is a character like any other.
TEST(CharacterNames, RecordsThatHoldNoCharacterAreNotFound) {
  const std::string longest(MaxValueFieldLength, 'x');
  const auto table =
      Read("long," + std::string(10000, 'x') + "\r\nlong,y\r\n" + "edge," + longest + "\r\nover,#" +
           longest + "\r\n" + "nul,#0\r\nesc,#27\r\nesc,e\r\ndel,#127\r\nc1,#129\r\n" +
           "written,\x1B[2J\r\nc1written,a\xC2\x9B\r\ntab,#9\r\n");
  for (const Text name :
       {U"long", U"over", U"nul", U"esc", U"del", U"c1", U"written", U"c1written"}) {
    EXPECT_EQ(Lookup(table, name), std::nullopt) << EncodeUtf8(name);
  }
  EXPECT_EQ(Lookup(table, U"edge"), DecodeBytes(longest));
  EXPECT_EQ(Lookup(table, U"tab"), U"\t");
}

TEST(CharacterNames, FileBytesAreDecodedLikeAnyTextFile) {
  EXPECT_EQ(Lookup(Read("e,\xC3\xA9\r\n"), U"e"), U"é");  // UTF-8
  EXPECT_EQ(Lookup(Read("e,\xE9\r\n"), U"e"), U"é");      // Windows-1252
  EXPECT_EQ(Lookup(Read("\xEF\xBB\xBF"
                        "a,b\r\n"),
                   U"a"),
            U"b");
}

TEST(CharacterNames, EmptyFileGivesEmptyTable) {
  EXPECT_EQ(Lookup(Read(""), U"amp"), std::nullopt);
  EXPECT_EQ(Lookup(Read("\r\n\r\n"), U""), std::nullopt);
}

TEST(CharacterNames, TableGrowsBeyond256Records) {
  std::string bytes;
  for (int i = 1; i <= 300; ++i)
    bytes += "n" + std::to_string(i) + ",#" + std::to_string(i) + "\r\n";
  const auto table = Read(bytes);
  EXPECT_EQ(Lookup(table, U"n300"), U"Ĭ");
  EXPECT_EQ(Lookup(table, U"n31"), std::nullopt);  // a control character
  EXPECT_EQ(Lookup(table, U"n65"), U"A");
}

TEST(CharacterNames, ReadingAgainReplacesTheTable) {
  CharacterNameTable table;
  ReadCharacterNames(table, "a,1\r\nb,2\r\n");
  ReadCharacterNames(table, "b,3\r\n");
  EXPECT_EQ(Lookup(table, U"a"), std::nullopt);
  EXPECT_EQ(Lookup(table, U"b"), U"3");
}

// Every record of the shipped table gives one character.
TEST(CharacterNames, ShippedTable) {
  const auto table = ReadTableFile(testing::ShippedTablePath());
  ASSERT_FALSE(table.Names.empty());
  for (size_t i = 0; i < table.Names.size(); ++i) {
    ASSERT_TRUE(table.Values[i].has_value()) << EncodeUtf8(table.Names[i]);
    EXPECT_EQ(table.Values[i]->size(), 1u) << EncodeUtf8(table.Names[i]);
  }
  EXPECT_EQ(Lookup(table, U"amp"), U"&");
  EXPECT_EQ(Lookup(table, U"quot"), U"\"");
  EXPECT_EQ(Lookup(table, U"apos"), U"'");
  EXPECT_EQ(Lookup(table, U"nbsp"), U"\u00A0");
  EXPECT_EQ(Lookup(table, U"euro"), U"€");
  EXPECT_EQ(Lookup(table, U"Yuml"), U"Ÿ");
  EXPECT_EQ(Lookup(table, U"yuml"), U"ÿ");
  EXPECT_EQ(Lookup(table, U"hellip"), U"…");
  EXPECT_EQ(Lookup(table, U"Omega"), U"Ω");
  EXPECT_EQ(Lookup(table, U"diams"), U"♦");
  EXPECT_EQ(Lookup(table, U"zwj"), U"\u200D");
}

// The names of HTML5 beyond those of HTML 4, with their case; the HTML 4 names keep their
// values, but for the angle brackets, which take the ones browsers show.
TEST(CharacterNames, ShippedTableHasTheNamesOfHtml5) {
  const auto table = ReadTableFile(testing::ShippedTablePath());
  EXPECT_EQ(Lookup(table, U"check"), U"✓");
  EXPECT_EQ(Lookup(table, U"Ropf"), U"ℝ");
  EXPECT_EQ(Lookup(table, U"ropf"), U"𝕣");
  EXPECT_EQ(Lookup(table, U"AMP"), U"&");
  EXPECT_EQ(Lookup(table, U"LT"), U"<");
  EXPECT_EQ(Lookup(table, U"bullet"), U"•");
  EXPECT_EQ(Lookup(table, U"Tab"), U"\t");
  EXPECT_EQ(Lookup(table, U"lang"), U"\u27E8");
  EXPECT_EQ(Lookup(table, U"rang"), U"\u27E9");
  EXPECT_EQ(Lookup(table, U"bull"), U"•");
  EXPECT_EQ(Lookup(table, U"image"), U"ℑ");
  EXPECT_EQ(Lookup(table, U"NewLine"), std::nullopt);  // a line feed would split the line
  EXPECT_EQ(Lookup(table, U"nvlt"), std::nullopt);     // two characters
  EXPECT_EQ(Lookup(table, U"CounterClockwiseContourIntegral"), std::nullopt);  // too long
  EXPECT_EQ(Lookup(table, U"Amp"), std::nullopt);                              // not defined
  // The HTML 4 names stay first, in their order.
  ASSERT_GE(table.Names.size(), 2u);
  EXPECT_EQ(table.Names[0], U"amp");
  EXPECT_EQ(table.Names.size(), 253u + 1506u);
}

// Runs a test inside a fresh temporary directory and goes back afterwards.
class CharacterNameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "first");
    fs::create_directories(root_ / "second");
    fs::current_path(root_ / "work");
  }
  void TearDown() override { fs::current_path(previous_); }
  std::vector<std::string> Directories() const {
    return {(root_ / "missing").string(), (root_ / "first").string(), (root_ / "second").string()};
  }

  fs::path previous_;
  const testing::ScratchDirectory root_{"sorvane-charnames"};
};

TEST_F(CharacterNameFiles, CurrentDirectoryComesFirst) {
  WriteFileBytes(root_ / "work" / CharacterNameFileName, "x,c\r\n");
  WriteFileBytes(root_ / "first" / CharacterNameFileName, "x,1\r\n");
  CharacterNameTable table;
  EXPECT_TRUE(LoadCharacterNames(table, Directories()));
  EXPECT_EQ(Lookup(table, U"x"), U"c");
}

TEST_F(CharacterNameFiles, DataDirectoriesInOrder) {
  WriteFileBytes(root_ / "first" / CharacterNameFileName, "x,1\r\n");
  WriteFileBytes(root_ / "second" / CharacterNameFileName, "x,2\r\n");
  CharacterNameTable table;
  EXPECT_TRUE(LoadCharacterNames(table, Directories()));
  EXPECT_EQ(Lookup(table, U"x"), U"1");
  // The file is read afresh at every load.
  WriteFileBytes(root_ / "first" / CharacterNameFileName, "x,9\r\n");
  EXPECT_TRUE(LoadCharacterNames(table, Directories()));
  EXPECT_EQ(Lookup(table, U"x"), U"9");
}

TEST_F(CharacterNameFiles, MissingEverywhereGivesEmptyTable) {
  CharacterNameTable table;
  ReadCharacterNames(table, "x,1\r\n");
  fs::create_directories(root_ / "work" / CharacterNameFileName);  // a directory, not a file
  EXPECT_FALSE(LoadCharacterNames(table, Directories()));
  EXPECT_EQ(Lookup(table, U"x"), std::nullopt);
}

}  // namespace
}  // namespace sorvane
