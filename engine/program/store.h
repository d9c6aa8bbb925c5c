// The program-wide settings and shared texts. The application owns exactly one Store and hands
// it by reference to whatever reads or writes it; tests make their own. Settings are one-letter
// strings compared exactly and case-sensitively.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reflow/wordchecker.h"
#include "text/text.h"

namespace sorvane {

// The text area's capacity in characters; also the largest file the window reads, in bytes.
inline constexpr int DefaultMaxTextLength = 32700;

// The width lines are wrapped at unless the command line gives another, and the widths it may
// give.
inline constexpr int DefaultWrapWidth = 72;
inline constexpr int LeastWrapWidth = 20;
inline constexpr int GreatestWrapWidth = 999;

struct Store {
  // Conversion settings, at their start-up values.
  std::string DocMode;               // "H" HTML mode, "" TXT mode
  std::string CapMode = "L";         // "K" keep, "L" leave after .:?!, "R" remove
  std::string NumberMode = "L";      // the same codes for lines that start with a digit
  std::string PrestringMode = "L";   // "K" keep all, "L" leave the first, "R" remove all
  std::string ShortLineOption;       // "S" keep the break after a short line
  std::string IndentOption;          // "I" keep the break before an indented line
  std::string HexOption;             // "X" decode "=FF" hex codes
  std::string ShowTagsOption;        // "y" show format markers in HTML mode
  std::string BrowserLayoutOption;   // "L" lay HTML pages out as a browser does
  std::string MailOption;            // "M" read whole mails (TXT mode)
  std::string PdfOption;             // "F" clean up text copied from a PDF
  std::string WrapOption;            // "W" wrap the result's lines at WrapWidth
  int WrapWidth = DefaultWrapWidth;  // in display cells; set by the command line only
  Text Prestring;                    // the prestring in effect, copied from the prestring box
  Text DefaultPrestring = U">";      // what a reset puts back into the prestring box
  bool QuietMode = false;            // convert the clipboard and end
  int MaxTextLength = DefaultMaxTextLength;

  // Shared texts and flags.
  Text WorkText;
  Text UnconvertedText;
  Text ConvertedText;
  bool TextConverted = false;
  bool MarkedConversion = false;

  // The command line: as received, then the option text after the first "/".
  Text CommandOptions;

  // The file dialog's purpose and last directory, and the last file name built.
  bool SaveMode = false;
  Text LastDirectory;
  Text FullFileName;

  // The settings read as questions.
  bool IsHtmlMode() const { return DocMode == "H"; }
  bool DecodesHexCodes() const { return HexOption == "X"; }
  bool ShowsTags() const { return ShowTagsOption == "y"; }
  bool UsesBrowserLayout() const { return BrowserLayoutOption == "L"; }
  bool ReadsWholeMails() const { return MailOption == "M"; }
  bool CleansPdfCopy() const { return PdfOption == "F"; }
  bool WrapsLines() const { return WrapOption == "W"; }
  bool KeepsBreakAfterShortLines() const { return ShortLineOption == "S"; }
  bool KeepsBreakBeforeIndentedLines() const { return IndentOption == "I"; }

  // Directories searched, after the current directory, for the program's data files
  // (the character-name table, the help file): beside the program, then the installed data
  // directory. Set once by the application.
  std::vector<std::string> DataDirectories;

  // The spelling dictionaries that a clean-up of a PDF copy asks about joined words, loaded the
  // first time a text needs them and kept for every later conversion.
  std::shared_ptr<WordChecker> Dictionaries = SystemDictionaries();
};

}  // namespace sorvane
