// The batch conversion's options before FILE: what each stands for, where they end, and the
// usage errors.
#include "program/convertoptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

// One command line and what reading it should give. A usage error keeps what was read before it:
// "--hex" followed by "--notes.txt" still gives the letter X and one argument taken, beside the
// message.
struct OptionsRow {
  const char* Name;
  std::vector<std::string> Args;
  Text Letters;
  // Counts arguments, not options: a value standing in an argument of its own adds one, so the
  // four options of the Values row take five.
  size_t Taken;
  std::string Error = "";
};

// "--notes" stands for a file that exists.
bool OnlyNotesExists(const std::string& name) {
  // Stands in for a look at the disk, so the rows do not depend on the files present where the
  // test runs.
  return name == "--notes";
}

TEST(ConvertOptions, ReadAsTheRowsSay) {
  const OptionsRow rows[] = {
      {"None", {}, U"", 0},
      {"FileFirst", {"mail.txt", "--html"}, U"", 0},
      {"EveryFlag",
       {"--html", "--tags", "--hex", "--keep-quotes", "--remove-quotes", "--short-lines",
        "--indented", "--browser-layout", "x.txt"},
       U"hHXPpSTL",
       8},
      {"Values", {"--caps=keep", "--caps=join", "--numbers", "keep", "--numbers=join"}, U"CcNn", 5},
      {"OptionWordEnds", {"--hex", "/p"}, U"X", 1},
      {"DashEnds", {"--hex", "-", "/p"}, U"X", 1},
      {"DashWordEnds", {"--hex", "-notes.txt"}, U"X", 1},
      {"EndOfOptions", {"--hex", "--", "--html"}, U"X", 2},
      {"ExistingFileThatLooksLikeAnOption", {"--notes", "/h"}, U"", 0},
      {"Unrecognized", {"--hex", "--notes.txt"}, U"X", 1, "unrecognized option '--notes.txt'"},
      {"FlagWithValue", {"--hex=1"}, U"", 0, "option '--hex' doesn't allow an argument"},
      {"WrongValue", {"--caps=all"}, U"", 0, "invalid argument 'all' for '--caps' (keep or join)"},
      {"MissingValue", {"--caps"}, U"", 0, "option '--caps' requires an argument"},
  };
  for (const OptionsRow& row : rows) {
    const ConvertOptions options = ReadConvertOptions(row.Args, OnlyNotesExists);
    EXPECT_EQ(EncodeUtf8(options.Letters), EncodeUtf8(row.Letters)) << row.Name;
    EXPECT_EQ(options.Taken, row.Taken) << row.Name;
    EXPECT_EQ(options.Error, row.Error) << row.Name;
    // The expected value hangs on the row's name, so renaming "EndOfOptions" makes this check
    // fail. The "--" is itself taken, which is why that row has 2.
    EXPECT_EQ(options.FileFollows, std::string(row.Name) == "EndOfOptions") << row.Name;
    EXPECT_EQ(options.Asked, ConvertOptions::Request::Convert) << row.Name;
  }
}

TEST(ConvertOptions, PrestringEncodingHelpAndVersion) {
  // The second --prestring replaces the "#" of the first and finds its value in the next argument;
  // "f" is left over, hence five taken.
  const ConvertOptions values = ReadConvertOptions(
      {"--prestring=#", "--encoding", "latin-1", "--prestring", "| ", "f"}, OnlyNotesExists);
  EXPECT_EQ(values.Prestring, Text(U"| "));
  EXPECT_TRUE(values.EncodingGiven);
  EXPECT_EQ(values.Encoding, "latin-1");
  EXPECT_EQ(values.Taken, 5u);
  const ConvertOptions empty = ReadConvertOptions({"--prestring="}, OnlyNotesExists);
  EXPECT_EQ(empty.Prestring, Text());
  // An empty value still counts as given, so EncodingGiven tells this apart from no --encoding at
  // all.
  const ConvertOptions noEncoding = ReadConvertOptions({"--encoding="}, OnlyNotesExists);
  EXPECT_TRUE(noEncoding.EncodingGiven);
  EXPECT_EQ(noEncoding.Encoding, "");
  for (const char* help : {"-h", "--help"}) {
    // The unknown option behind the help request must not change what was asked.
    EXPECT_EQ(ReadConvertOptions({"--hex", help, "--bogus"}, OnlyNotesExists).Asked,
              ConvertOptions::Request::Help);
  }
  for (const char* version : {"-V", "--version"}) {
    EXPECT_EQ(ReadConvertOptions({version}, OnlyNotesExists).Asked,
              ConvertOptions::Request::Version);
  }
}

}  // namespace
}  // namespace sorvane
