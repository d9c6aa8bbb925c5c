// The line reflow and its prestring rules: the worked examples of the case files, the same
// examples with LF breaks, and texts too large to write out as cases.
#include "reflow.h"

#include <gtest/gtest.h>

#include "casefile.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Repeat;

Text RunReflow(const Case& testCase) {
  Text text = testCase.Input;
  Reflow(text, testing::StoreFor(testCase));
  return text;
}

[[maybe_unused]] const bool registered = [] {
  testing::RegisterCases("ReflowCases", "reflow.txt", RunReflow);
  testing::RegisterCases("PrestringCases", "prestrings.txt", RunReflow);
  return true;
}();

TEST(Reflow, LfBreaksGiveTheResultOfCrLfBreaks) {
  for (const char* file : {"reflow.txt", "prestrings.txt"}) {
    for (Case testCase : testing::ReadCaseFile(file)) {
      // A prestring holding a CR reads the CR of a CR LF break, which LF text lacks.
      if (testCase.Has("Breaks") || testCase.Setting("Prestring").find(Cr) != Text::npos) {
        continue;
      }
      testCase.Input = CrLfToLf(testCase.Input);
      EXPECT_EQ(testing::Mark(RunReflow(testCase)), testing::Mark(CrLfToLf(testCase.Expected)))
          << file << ":" << testCase.Line << ": " << testCase.Title;
    }
  }
}

TEST(Reflow, LongestLineCountsCharactersPlusTwo) {
  EXPECT_EQ(LongestLine(U""), 2u);
  EXPECT_EQ(LongestLine(U"ab\r\n\tcde\r\n"), 6u);
  EXPECT_EQ(LongestLine(U"ab\ncd\r\nx\r"), 4u);  // a lone CR is a character of its line
}

TEST(Reflow, LinesOfAThousandPrestrings) {
  const Text quote = Repeat(U"> ", 1000);
  const Text input = quote + U"one\r\n" + quote + U"two\r\n";
  struct Row {
    std::string mode;
    Text expected;
  } rows[] = {
      {"L", quote + U"one two\r\n"},
      {"R", U"one two\r\n"},
      {"K", input},
  };
  for (const Row& row : rows) {
    Store store;
    store.Prestring.push_back(U'>');
    store.PrestringMode = row.mode;
    Text text = input;
    Reflow(text, store);
    EXPECT_EQ(text, row.expected) << row.mode;
  }
}

}  // namespace
}  // namespace sorvane
