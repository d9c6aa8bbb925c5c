// The usage, with a line for each long option of --convert, and the version.
#include "batch/batchusage.h"

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "batch/messages.h"
#include "program/convertoptions.h"
#include "text/text.h"

namespace sorvane {
namespace {

// Closes each usage error on a line of its own; it carries its line end, so UsageError adds none
// after it.
constexpr const char* TryHelp = "Try 'sorvane --help' for more information.\n";

// Every line at most 79 columns.
constexpr const char* UsageHead =
    "Usage: sorvane [FILE] [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane --open FILE [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane --convert [LONG-OPTION]... [--] [FILE] [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane -h | --help | -V | --version\n"
    "Clean up pasted text: re-flow hard-wrapped and quoted mail, decode =E9 hex\n"
    "codes, render HTML as text. Without --convert the window opens, with FILE\n"
    "loaded (Ctrl+U shows it); --open FILE opens and converts FILE in the window.\n"
    "\n"
    "--convert writes FILE (standard input when FILE is absent or \"-\") converted to\n"
    "standard output as UTF-8. The input is read as UTF-8 unless it starts with a\n"
    "byte-order mark, --encoding names its charset, or in HTML mode the page\n"
    "declares one.\n"
    "\n"
    "Option letters, after one \"/\" (\"/CS\"):\n"
    "  X     decode =FF hex codes, soft line breaks and encoded mail words\n"
    "  h, H  HTML mode; H shows format markers such as {BOLD}\n"
    "  L     HTML mode in the browser layout\n"
    "  P, p  keep all prestrings, remove all (default: keep the first)\n"
    "  C, c  keep, remove the break before a line that starts with a capital\n"
    "  N, n  keep, remove the break before a line that starts with a digit\n"
    "  S     keep the break after short lines\n"
    "  T     keep the break before indented lines\n"
    "  F     clean up a text copied from a PDF\n"
    "  M     read whole mails: headers, parts, attachments named\n"
    "  W     wrap lines at 72 columns (W66: at 66; 20 to 999)\n"
    "  Q     quiet run: convert the clipboard, without a window\n"
    "\n"
    "Long options of --convert, before FILE:\n";

// Follows the generated option lines directly, so its descriptions are aligned by hand to the
// column that LetterColumn gives those lines; a change to one needs the same change to the other.
constexpr const char* UsageTail =
    "      --prestring=TEXT     the prestring (default \">\"); a quoted one wins\n"
    "      --encoding=NAME      the input's charset: koi8-r, latin-1, windows_1252\n"
    "      --                   the next argument is FILE, whatever it begins with\n"
    "  -h, --help               show this help and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 the window is not installed, or reading, spooling or\n"
    "writing failed; 2 a usage error or an input that cannot be opened.\n"
    "\n"
    "Report bugs to <maintainers@sorvane.org>.\n";

// The column at which the usage's long options name their letters.
constexpr size_t LetterColumn = 27;

// The usage: its head, a line for each long option that stands for letters, and its tail. An
// option with values takes one line for all of them ("--caps=keep|join  the letters C, c").
std::string Usage() {
  std::string usage = UsageHead;
  const std::span<const LongOption> options = LongOptions();
  // The outer loop has no step of its own: the inner one advances `i`, and since the entry at `i`
  // always matches its own name, it takes at least one entry and the loop ends. Only neighbouring
  // entries are joined, so the entries of one option must stand next to each other in the table or
  // it gets several lines.
  for (size_t i = 0; i < options.size();) {
    const std::string_view name = options[i].Name;
    std::string values;
    std::string letters;
    size_t count = 0;
    for (; i < options.size() && options[i].Name == name; ++i, ++count) {
      if (count > 0) {
        values += "|";
        letters += ", ";
      }
      values += options[i].Value;
      // The encoder takes a text, so the single letter is made into a text of one character first.
      letters += EncodeUtf8(Text(1, options[i].Letter));
    }
    std::string word = "      --" + std::string(name);
    if (!values.empty()) word += "=" + values;
    // The padding leaves at least one space before the letters. "--caps=keep|join" with its indent
    // is 22 characters and is filled up to 27; a word of 30 becomes 31, and its letters start
    // further right instead of the word being cut.
    word.resize(std::max(word.size() + 1, LetterColumn), ' ');
    usage += word;
    usage += count > 1 ? "the letters " : "the letter ";
    usage += letters;
    usage += '\n';
  }
  return usage + UsageTail;
}

constexpr const char* VersionText =
    "sorvane " SORVANE_VERSION "\n" SORVANE_COPYRIGHT
    "\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

// Returns the status instead of exiting, so that a caller can report the error and pass on the
// result in one statement.
int UsageError(const std::string& message, std::ostream& err) {
  err << ProgramMessage(Speaker::Batch, message) << "\n" << TryHelp;
  return UsageStatus;
}

int PrintUsage(std::ostream& out) {
  out << Usage();
  // The flush comes before the status is chosen, because buffered text may fail only when it is
  // written out; a failure of the output before it stays in the stream's state and is seen here
  // too.
  return out.flush() ? 0 : StreamFailureStatus;
}

int PrintVersion(std::ostream& out) {
  out << VersionText;
  return out.flush() ? 0 : StreamFailureStatus;
}

}  // namespace sorvane
