// Hostile input through the batch conversion: bytes no text should hold, broken encodings and
// sizes far beyond what the window takes. Each row gives the input, read from standard input or
// from a file, and the exact output (which ends with a line break whenever it is not empty);
// every row must end cleanly with nothing on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "testfiles.h"
#include "testtext.h"

namespace sorvane {
namespace {

using namespace std::string_literals;
using testing::Repeat;

struct HostileRow {
  const char* Name;
  std::string Options;  // the option argument, empty for none
  bool FromFile;        // the input is a file named on the command line, else standard input
  std::string Input;
  std::string Out;
};

// A row shows as its name, in test names and failure messages alike.
void PrintTo(const HostileRow& row, std::ostream* out) {
  *out << row.Name;
}

const std::string Bom = "\xEF\xBB\xBF";
const std::string MegabyteLine = std::string(1000000, 'a');

std::vector<HostileRow> Rows() {
  return {
      {"NulBytesKeptAndJoined", "", false, "a\0b\nc\0\n"s, "a\0b c\0\n"s},
      {"NulBytesInAFile", "/X", true, "\0=E9\0"s, "\0\xC3\xA9\0\n"s},
      {"TruncatedSequenceReadAsWindows1252", "", false, "ab\xC3", "ab\xC3\x83\n"},
      {"OverlongSlashReadAsWindows1252", "", true, "\xC0\xAF", "\xC3\x80\xC2\xAF\n"},
      {"SurrogateReadAsWindows1252", "", false, "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC\n"},
      {"ByteOrderMarkDropped", "", true, Bom + "caf\xC3\xA9\n", "caf\xC3\xA9\n"},
      {"ByteOrderMarkDroppedBeforeWindows1252", "", true, Bom + "caf\xE9\n", "caf\xC3\xA9\n"},
      {"ByteOrderMarkDroppedFromStandardInput", "", false, Bom + "caf\xE9", "caf\xC3\xA9\n"},
      {"ByteOrderMarkAlone", "", true, Bom, ""},
      {"EmptyFile", "", true, "", ""},
      {"MegabyteLine", "", true, MegabyteLine, MegabyteLine + "\n"},
      {"MegabyteLineWithBreak", "", false, MegabyteLine + "\r\n", MegabyteLine + "\n"},
      {"MegabyteOfHexCodes", "/X", true, Repeat("=E9", 333333), Repeat("\xC3\xA9", 333333) + "\n"},
      {"MegabyteOfTags", "/H", false, Repeat("<b>", 333333), Repeat("{BOLD}", 333333) + "\n"},
      {"MegabyteOfOpenBrackets", "/h", true, std::string(1000000, '<'),
       std::string(1000000, '<') + "\n"},
      {"UnclosedBracketInAMegabytePage", "/h", false, "<p>" + Repeat("word ", 200000) + "<b",
       "\n\n" + Repeat("word ", 200000) + "<b\n"},
      {"TenThousandNestedPrestrings", "", true,
       Repeat("> ", 10000) + "one\n" + Repeat("> ", 10000) + "two\n",
       Repeat("> ", 10000) + "one two\n"},
      {"HundredThousandEmptyLines", "", true, std::string(100000, '\n'), std::string(100000, '\n')},
      {"HundredThousandEmptyCrLfLines", "", false, Repeat("\r\n", 100000),
       std::string(100000, '\n')},
      // A CR-only file keeps its empty lines.
      {"HundredThousandEmptyCrLines", "", true, std::string(100000, '\r'),
       std::string(100000, '\n')},
  };
}

class HostileBatch : public ::testing::TestWithParam<HostileRow> {
 protected:
  const testing::ScratchDirectory dir_{"sorvane-hostile"};
};

TEST_P(HostileBatch, ConvertsToTheExactOutput) {
  const HostileRow& row = GetParam();
  std::vector<std::string> args{"--convert"};
  std::istringstream in;
  if (row.FromFile) {
    const auto file = dir_ / (std::string(row.Name) + ".txt");
    testing::WriteFileBytes(file, row.Input);
    args.push_back(file.string());
  } else {
    in.str(row.Input);
  }
  if (!row.Options.empty()) args.push_back(row.Options);
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(RunBatch(args, in, out, err, {}), 0);
  EXPECT_EQ(err.str(), "");
  // Compared whole, but reported by the first difference: a megabyte in a message helps nobody.
  const std::string got = out.str();
  const auto mismatch = std::mismatch(got.begin(), got.end(), row.Out.begin(), row.Out.end());
  EXPECT_TRUE(got == row.Out) << "output of " << got.size() << " bytes, expected " << row.Out.size()
                              << "; first difference at byte " << (mismatch.first - got.begin());
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileBatch, ::testing::ValuesIn(Rows()),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace sorvane
