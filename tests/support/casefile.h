// Case files: worked examples one after another, each the row of a parameterised GoogleTest test.
//
//   ### what the case shows
//   @ CapMode=K Prestring=ab|        (optional settings line: Name=value pairs)
//   input lines
//   .
//   expected lines
//
// Input and expected texts are their lines joined by CR LF (by LF or nothing with the setting
// Breaks=LF or Breaks=none); empty lines at the end of a section are dropped. Markers make the
// invisible visible: "→" a tab, "␣" a blank, "⏎" a CR LF (at a line end: a final line break),
// "␍" a lone CR, "␊" a lone LF. Lines starting with "#" before the first case are comments.
//
// A case's name is its title in camel case, letters and digits only; two cases of one file with
// the same name are refused, so that a name stays with its case wherever the case moves. A test
// file makes the cases of a file the rows of its tests, each row named after its case:
//
//   class HexCodeCase : public testing::CaseTest {};
//   TEST_P(HexCodeCase, Whole) { ... TestCase() ... }
//   INSTANTIATE_TEST_SUITE_P(HexCodes, HexCodeCase, testing::CasesOf("hexcodes.txt"),
//                            testing::CaseName);
//
// which gives the tests HexCodes/HexCodeCase.Whole/<the name of each case>; a failure in one
// names the case file, the case's line and its title.
#pragma once

#include <gtest/gtest.h>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "program/store.h"
#include "text/text.h"

namespace sorvane::testing {

struct Case {
  std::string File;
  std::string Path;  // where the file is, for failure messages: its full path once read
  int Line = 0;
  std::string Title;
  std::string Name;  // the name of its tests, made from the title
  std::map<std::string, Text> Settings;
  Text Input;
  Text Expected;

  // The value of a setting, or `fallback` when the case does not set it.
  Text Setting(const std::string& name, const Text& fallback = Text()) const;
  bool Has(const std::string& name) const { return Settings.count(name) != 0; }
};

// Reads a case file from the fixtures directory; throws when the file cannot be read or two of
// its cases share a name.
std::vector<Case> ReadCaseFile(const std::string& fileName);

// Reads cases from `in`, which holds the file `fileName`.
std::vector<Case> ReadCases(std::istream& in, const std::string& fileName);

// Replaces the markers of a case text by the characters they stand for.
Text Unmark(const std::string& utf8);

// A case's text as bytes: its characters as UTF-8, each "\xHH" a byte of its own (the raw bytes
// of a message).
std::string CaseBytes(const Text& text);

// Makes tabs, blanks at line ends and line breaks visible again, for failure messages.
std::string Mark(const Text& text);

// Applies the settings a case names (DocMode, CapMode, NumberMode, PrestringMode,
// ShortLineOption, IndentOption, HexOption, ShowTagsOption, PdfOption, Prestring) to a store; the
// prestring is ">" unless the case gives one.
Store StoreFor(const Case& testCase);

// Shows a case by where it is: its file, line and title.
void PrintTo(const Case& testCase, std::ostream* out);

// The cases of a case file as the rows of a parameterised test.
inline auto CasesOf(const std::string& fileName) {
  return ::testing::ValuesIn(ReadCaseFile(fileName));
}

// A row's name: its case's.
inline std::string CaseName(const ::testing::TestParamInfo<Case>& row) {
  return row.param.Name;
}

// A test run on each case of a case file; whatever fails in it is told with the case's place.
class CaseTest : public ::testing::TestWithParam<Case> {
 protected:
  const Case& TestCase() const { return GetParam(); }

 private:
  ::testing::ScopedTrace where_{GetParam().Path.c_str(), GetParam().Line, GetParam().Title};
};

}  // namespace sorvane::testing
