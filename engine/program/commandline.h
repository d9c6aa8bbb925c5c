// The program's command line: an optional file name, "/" and option letters, and a prestring
// between apostrophes at the very end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "program/store.h"
#include "text/text.h"

namespace sorvane {

// The command line as one string, and where its option text begins: the position of the "/"
// that splits the file name from the option text, or Text::npos when there is none. The first
// `NamedLength` characters are a name that exists as given, apostrophes and trailing blanks
// included: the prestring's apostrophe is looked for only after them, and they keep their blanks.
struct CommandLineText {
  Text Line;
  size_t OptionSlash = Text::npos;
  size_t NamedLength = 0;
};

// A command line given as one string: the first "/" splits.
CommandLineText CommandLineFromString(const Text& line);

// A command line rebuilt from the program's arguments (without the program's own name): joined
// with single blanks; the split is the first "/" that begins an option word. An argument that
// begins with "/" is part of the file name when `pathExists` says it names an existing file or
// directory, or when its part before the first apostrophe holds a ".", or a further "/" together
// with a character that is no option letter, digit or blank; any other is an option word. An
// argument of the file name that names an existing file or directory is taken whole. The
// arguments before the option word keep their bytes up to the first apostrophe
// (FileNameFromBytes), so the file name reaches the system as it was given; the option text and
// the prestring are decoded as any other text (FromUtf8).
CommandLineText CommandLineFromArguments(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& pathExists);

struct CommandLine {
  Text FileName;              // trailing blanks dropped, leading blanks kept
  bool HasOptions = false;    // an option text was given (a "/" before any apostrophe)
  Text OptionText;            // the text after the "/", further slashes included
  bool HasPrestring = false;  // an apostrophe was given
  Text Prestring;             // everything after the first apostrophe but the last character
};

CommandLine ParseCommandLine(const CommandLineText& commandLine);

// What the option letters ask for, the letters applied in the order of the option table.
struct OptionLetters {
  bool Quiet = false;          // "Q"
  bool Hex = false;            // "X"
  bool Html = false;           // "H", "h" or "L"
  bool ShowTags = false;       // "H"
  bool BrowserLayout = false;  // "L"
  bool WholeMails = false;     // "M"; false in HTML mode
  bool Wrap = false;           // "W", in both modes
  int WrapWidth = 0;           // the digits right after "W" when 20 to 999, else 0 (unchanged)
  std::string PrestringMode;   // "K" ("P"), "R" ("p") or "" unchanged; "" in HTML mode
  std::string CapMode;         // "K" ("C"), "R" ("c") or ""
  std::string NumberMode;      // "K" ("N"), "R" ("n") or ""
  bool ShortLine = false;      // "S"
  bool Indent = false;         // "T"
  bool PdfCopy = false;        // "F"; "" in HTML mode
};

OptionLetters ReadOptionLetters(const Text& optionText);

// The settings the letters give (the window applies check marks and captions itself).
void ApplyOptionLetters(const OptionLetters& letters, Store& store);

}  // namespace sorvane
