// Case files: worked examples one after another, each registered as a GoogleTest test.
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
// A case's test name is its title in camel case, letters and digits only; two cases of one file
// with the same name are refused, so that a name stays with its case wherever the case moves.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "program/store.h"
#include "text/text.h"

namespace sorvane::testing {

struct Case {
  std::string File;
  int Line = 0;
  std::string Title;
  std::string Name;  // the test name made from the title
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

// Makes tabs, blanks at line ends and line breaks visible again, for failure messages.
std::string Mark(const Text& text);

// Applies the settings a case names (DocMode, CapMode, NumberMode, PrestringMode,
// ShortLineOption, IndentOption, HexOption, ShowTagsOption, Prestring) to a store; the
// prestring is ">" unless the case gives one.
Store StoreFor(const Case& testCase);

// Registers one test per case of `fileName` in `suite`; `run` gives the actual output.
void RegisterCases(const std::string& suite, const std::string& fileName,
                   const std::function<Text(const Case&)>& run);

}  // namespace sorvane::testing
