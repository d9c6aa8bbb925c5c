// The case-file loader: test names come from the titles alone, and a name used twice is refused.
#include "casefile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace sorvane {
namespace {

std::vector<testing::Case> Read(const std::string& file) {
  std::istringstream in(file);
  return testing::ReadCases(in, "cases.txt");
}

TEST(CaseFile, NamesComeFromTheTitles) {
  const auto cases = Read("# comment\n### a \"=\" at the end\nx\n.\ny\n### 2 lines, joined\n");
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].Name, "AEqualsAtTheEnd");
  EXPECT_EQ(cases[0].Input, U"x");
  EXPECT_EQ(cases[0].Expected, U"y");
  EXPECT_EQ(cases[1].Name, "2LinesJoined");
  EXPECT_EQ(cases[1].Line, 6);
}

TEST(CaseFile, NameUsedTwiceIsRefused) {
  // Titles that differ only in punctuation and case give the same name.
  try {
    Read("### one case\na\n.\na\n### One, case!\nb\n.\nb\n");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "cases.txt:5: the case name OneCase is already that of line 1");
  }
  EXPECT_THROW(Read("### ...\na\n.\na\n"), std::runtime_error);
}

}  // namespace
}  // namespace sorvane
