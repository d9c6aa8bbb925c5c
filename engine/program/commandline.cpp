// Parsing of the command line into file name, option text and prestring, and of the option
// letters into the settings they preset. The parser works on one string and touches no file;
// where arguments have to be told apart from paths, the caller says which paths exist.
#include "program/commandline.h"

#include <string_view>

#include "program/filenames.h"

namespace sorvane {
namespace {

constexpr char32_t OptionSlash = U'/';
constexpr char32_t Apostrophe = U'\'';

// The letters an option word may hold: those of the option table and of the options added
// since. Digits and blanks may stand between them.
constexpr std::string_view OptionWordCharacters = "QXHhPpCcNnSTLWFM0123456789 /";

// An argument that begins with "/" still belongs to the file name when it names an existing
// file or directory, or when it looks like a path before its first apostrophe: it holds a "."
// ("/notes.txt"), or a further "/" and a character that no option word holds ("/tmp/x/Q").
// Option words such as "/CS", "/X/p" or "/P'//'" hold neither.
bool IsPathArgument(const std::string& arg,
                    const std::function<bool(const std::string&)>& pathExists) {
  if (pathExists(arg)) return true;
  // What follows the leading "/", up to the first apostrophe.
  const std::string_view word = std::string_view(arg).substr(1, arg.find('\'') - 1);
  if (word.find('.') != std::string_view::npos) return true;
  return word.find('/') != std::string_view::npos &&
         word.find_first_not_of(OptionWordCharacters) != std::string_view::npos;
}

// An option word: an argument that begins with "/" and is no path.
bool IsOptionWord(const std::string& arg,
                  const std::function<bool(const std::string&)>& pathExists) {
  return !arg.empty() && arg.front() == '/' && !IsPathArgument(arg, pathExists);
}

// Trailing blanks go, except those of the first `kept` characters.
void DropTrailingBlanks(Text& text, size_t kept) {
  while (text.size() > kept && text.back() == Blank) text.pop_back();
}

bool Holds(const Text& text, char32_t letter) {
  return text.find(letter) != Text::npos;
}

// The mode a pair of letters asks for: the lower-case letter wins over the upper-case one.
std::string PairMode(const Text& optionText, char32_t keepLetter, char32_t removeLetter) {
  if (Holds(optionText, removeLetter)) return "R";
  if (Holds(optionText, keepLetter)) return "K";
  return "";
}

// The width that digits right behind the first "W" give, or 0 when there are none or they give
// a width out of range.
int WrapWidthAfterLetter(const Text& optionText) {
  const size_t letter = optionText.find(U'W');
  if (letter == Text::npos) return 0;
  int width = 0;
  for (size_t at = letter + 1; at < optionText.size(); ++at) {
    const int digit = DigitValue(optionText[at], 10);
    if (digit < 0) break;
    // (a number this large is out of range however it goes on)
    if (width <= GreatestWrapWidth) width = width * 10 + digit;
  }
  return width >= LeastWrapWidth && width <= GreatestWrapWidth ? width : 0;
}

}  // namespace

CommandLineText CommandLineFromString(const Text& line) {
  return {line, line.find(OptionSlash)};
}

CommandLineText CommandLineFromArguments(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string&)>& pathExists) {
  CommandLineText result;
  // Whether the arguments so far belong to the file name: no option word and no apostrophe yet.
  bool inFileName = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (i > 0) result.Line.push_back(Blank);
    if (result.OptionSlash == Text::npos && IsOptionWord(arg, pathExists)) {
      result.OptionSlash = result.Line.size();
      inFileName = false;
    }
    if (!inFileName) {
      result.Line += FromUtf8(arg);
      continue;
    }
    // A name that exists is the file name's whole, whatever apostrophes and blanks it holds.
    if (pathExists(arg)) {
      result.Line += FileNameFromBytes(arg);
      result.NamedLength = result.Line.size();
      continue;
    }
    const size_t apostrophe = arg.find('\'');
    result.Line += FileNameFromBytes(std::string_view(arg).substr(0, apostrophe));
    if (apostrophe == std::string::npos) continue;
    // The prestring begins here and is decoded as the whole argument would be.
    const Text decoded = FromUtf8(arg);
    result.Line += decoded.substr(decoded.find(Apostrophe));
    inFileName = false;
  }
  return result;
}

CommandLine ParseCommandLine(const CommandLineText& commandLine) {
  CommandLine result;
  const Text& line = commandLine.Line;

  // The first apostrophe after an existing name starts the prestring; the last character of the
  // line closes it.
  const size_t apostrophe = line.find(Apostrophe, commandLine.NamedLength);
  if (apostrophe != Text::npos) {
    result.HasPrestring = true;
    const size_t after = line.size() - apostrophe - 1;
    if (after >= 2) result.Prestring = line.substr(apostrophe + 1, after - 1);
  }
  const Text head = line.substr(0, apostrophe);

  // The option slash splits the text before the apostrophe; one behind it does not count.
  const size_t slash = commandLine.OptionSlash;
  if (slash != Text::npos && slash < head.size()) {
    result.HasOptions = true;
    result.FileName = head.substr(0, slash);
    result.OptionText = head.substr(slash + 1);
  } else {
    result.FileName = head;
  }
  DropTrailingBlanks(result.FileName, commandLine.NamedLength);
  return result;
}

OptionLetters ReadOptionLetters(const Text& optionText) {
  OptionLetters letters;
  letters.Quiet = Holds(optionText, U'Q');
  letters.Hex = Holds(optionText, U'X');
  letters.BrowserLayout = Holds(optionText, U'L');
  letters.Html = Holds(optionText, U'H') || Holds(optionText, U'h') || letters.BrowserLayout;
  letters.ShowTags = Holds(optionText, U'H');
  letters.Wrap = Holds(optionText, U'W');
  letters.WrapWidth = WrapWidthAfterLetter(optionText);
  // HTML mode has no reflow, so the reflow's letters are ignored there.
  if (letters.Html) return letters;
  letters.PrestringMode = PairMode(optionText, U'P', U'p');
  letters.CapMode = PairMode(optionText, U'C', U'c');
  letters.NumberMode = PairMode(optionText, U'N', U'n');
  letters.ShortLine = Holds(optionText, U'S');
  letters.Indent = Holds(optionText, U'T');
  letters.WholeMails = Holds(optionText, U'M');
  letters.PdfCopy = Holds(optionText, U'F');
  return letters;
}

void ApplyOptionLetters(const OptionLetters& letters, Store& store) {
  store.QuietMode = letters.Quiet;
  if (letters.Hex) store.HexOption = "X";
  if (letters.Wrap) {
    store.WrapOption = "W";
    if (letters.WrapWidth != 0) store.WrapWidth = letters.WrapWidth;
  }
  if (letters.Html) {
    store.DocMode = "H";
    if (letters.ShowTags) store.ShowTagsOption = "y";
    if (letters.BrowserLayout) store.BrowserLayoutOption = "L";
    return;
  }
  if (!letters.PrestringMode.empty()) store.PrestringMode = letters.PrestringMode;
  if (!letters.CapMode.empty()) store.CapMode = letters.CapMode;
  if (!letters.NumberMode.empty()) store.NumberMode = letters.NumberMode;
  if (letters.ShortLine) store.ShortLineOption = "S";
  if (letters.Indent) store.IndentOption = "I";
  if (letters.WholeMails) store.MailOption = "M";
  if (letters.PdfCopy) store.PdfOption = "F";
}

}  // namespace sorvane
