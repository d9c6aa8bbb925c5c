// The batch conversion run in-process: each row gives the arguments and standard input, and
// the standard output, standard error and exit status expected of them.
#include "batch/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "help.h"
#include "program/convertoptions.h"
#include "testfiles.h"
#include "window/clipboardserver.h"
#include "window/window.h"

namespace sorvane {
namespace {

// "{dir}" in an argument or an expected text stands for the directory of the row files.
constexpr const char* DirToken = "{dir}";

// One case of a table that RunRows works through. The tables fill it by position, so the order of
// the fields is part of every row. Name only labels a failed check.
struct BatchRow {
  const char* Name;
  // Each string stays one argument, blanks included. A file name with a blank can therefore be
  // given as two strings, as a shell would split it: "{dir}/my" and "mail.txt".
  std::vector<std::string> Args;
  // Given to the conversion as it stands. RunRows expands "{dir}" in the arguments and the
  // expected texts, but not here.
  std::string Input;
  std::string Out;
  std::string Err;
  // The tables expect 0 for a conversion, even one that warns about a declared charset; 2 for a
  // wrong option, an unknown encoding or a file that can't be found; and 1 when standard output
  // can't be written.
  int Status;
  // A file that standard output goes to instead of being caught; Out is then "".
  const char* OutputFile = nullptr;
};

// The files the rows read, in a directory of their own.
class RowFiles {
 public:
  RowFiles() {
    testing::WriteFileBytes(dir_ / "note.txt", "Hello world\n");
    testing::WriteFileBytes(dir_ / "my mail.txt", "two words\n");
    testing::WriteFileBytes(dir_ / "Tom's mail.txt", "an apostrophe\n");
    // The two blanks belong to the name. A row passes the same name, so it fails if the blanks are
    // trimmed on the way to opening the file.
    testing::WriteFileBytes(dir_ / "blanks.txt  ", "trailing blanks\n");
    // Neither \xE9 before a blank nor \xE8 before "m" is valid UTF-8, so the expected "é" and "è"
    // can only come from reading the bytes as Windows-1252.
    testing::WriteFileBytes(dir_ / "latin1.txt", "caf\xE9 cr\xE8me\n");
    // The only row file with CR LF. Its rows expect a bare LF whether or not the codes are
    // decoded.
    testing::WriteFileBytes(dir_ / "hex.txt", "caf=E9 cr=E8me\r\n");
    // The name holds the single byte E9, which is no valid UTF-8. The file must be found by its
    // raw bytes, although a message about such a name shows a replacement character.
    testing::WriteFileBytes(dir_ / "caf\xE9.txt", "named in Windows-1252\n");
    // \x64 is the letter "d". Written plainly after \xF3 it would be taken as a further digit of
    // that escape. The four bytes spell "Łódź" in ISO-8859-2, not in the declared koi8-r, so the
    // result tells which charset was used.
    testing::WriteFileBytes(dir_ / "koi8.htm", "<meta charset=koi8-r><p>\xA3\xF3\x64\xBC");
    // The UTF-8 bytes of "Ωμέγα — ✓". The dash and the check mark take three bytes each and the
    // letters two, so both lengths are covered.
    testing::WriteFileBytes(dir_ / "greek.txt",
                            "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x80\x94 \xE2\x9C\x93\n");
  }
  // Replaces every occurrence in its own copy of the text. Each search starts again at the front,
  // so the directory's path must not contain the token itself, or the loop would not end.
  std::string Expand(std::string text) const {
    for (size_t pos; (pos = text.find(DirToken)) != std::string::npos;) {
      // Cuts out the five characters of the token and puts the path there: "{dir}/note.txt" keeps
      // "/note.txt" behind the directory, and a text without the token comes back unchanged.
      text.replace(pos, std::string(DirToken).size(), dir_.Path().string());
    }
    return text;
  }

 private:
  // Initialized before the constructor's body runs, which is why the body can already write files
  // into it.
  const testing::ScratchDirectory dir_{"sorvane-batch"};
};

// What one run left behind, for the caller to compare. Out stays empty when the output went to a
// file.
struct Result {
  std::string Out;
  std::string Err;
  int Status;
};

// Takes the input as a stream rather than a string, so that a test can hand in one whose reading
// fails. Arguments are passed on as given: "{dir}" is expanded by the callers that need it.
Result RunCommand(const std::vector<std::string>& args, std::istream& in,
                  const char* outputFile = nullptr) {
  std::ostringstream caught;
  std::ofstream file;
  if (outputFile != nullptr) {
    // With /dev/full the opening succeeds and only the writing fails, because the device reports
    // no space. So this check passes and the error is left for RunBatch to notice.
    file.open(outputFile, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << outputFile;
  }
  // The two streams are of different classes, and the conditional needs one common type. The cast
  // makes both branches a std::ostream reference.
  std::ostream& out = outputFile != nullptr ? static_cast<std::ostream&>(file) : caught;
  std::ostringstream err;
  const int status = RunBatch(args, in, out, err, {SORVANE_DATA_DIR});
  // A file's content is not read back; the row has to judge such a run by its message and status.
  return {caught.str(), err.str(), status};
}

// Runs the rows in order against one set of files. The checks are EXPECTs, so a row that fails
// does not keep the later ones from running.
void RunRows(const std::vector<BatchRow>& rows) {
  // Has to outlive the loop: the arguments and the expected messages are expanded from the same
  // object, so both name the same directory.
  const RowFiles files;
  for (const BatchRow& row : rows) {
    std::vector<std::string> args;
    for (const std::string& arg : row.Args) args.push_back(files.Expand(arg));
    // A new stream for each row, so that input one row leaves unread, or an end-of-file state,
    // does not reach the next.
    std::istringstream in(row.Input);
    const Result result = RunCommand(args, in, row.OutputFile);
    EXPECT_EQ(result.Out, files.Expand(row.Out)) << row.Name;
    EXPECT_EQ(result.Err, files.Expand(row.Err)) << row.Name;
    EXPECT_EQ(result.Status, row.Status) << row.Name;
  }
}

// Rows whose output is the same whether the lines are re-flowed or not: single lines, and
// texts the reflow leaves as they are.
TEST(Batch, ConvertsTheNamedFileOrStandardInput) {
  // A leading slash alone does not decide what an argument is: "/no/such/dir/mail.txt" is looked
  // up as a file, while "/X/p" sets letters. In the control character row, ESC, BEL and the
  // encoded U+009B (C2 9B) each become "?", but the lone byte 9B is invalid UTF-8 and becomes the
  // replacement character. A soft break, "=" at a line's end, joins the lines unless the next one
  // starts with the prestring given in quotes.
  RunRows({
      {"File", {"--convert", "{dir}/note.txt"}, "", "Hello world\n", "", 0},
      {"FileNameWithABlank", {"--convert", "{dir}/my", "mail.txt"}, "", "two words\n", "", 0},
      {"FileNameWithAnApostrophe",
       {"--convert", "{dir}/Tom's mail.txt", "/S"},
       "",
       "an apostrophe\n",
       "",
       0},
      {"FileNameWithTrailingBlanks",
       {"--convert", "{dir}/blanks.txt  "},
       "",
       "trailing blanks\n",
       "",
       0},
      {"FurtherSlashInTheOptions", {"--convert", "/X/p"}, "caf=E9", "caf\xC3\xA9\n", "", 0},
      {"Windows1252FileWrittenAsUtf8",
       {"--convert", "{dir}/latin1.txt"},
       "",
       "caf\xC3\xA9 cr\xC3\xA8me\n",
       "",
       0},
      {"Utf8FileIntact",
       {"--convert", "{dir}/greek.txt"},
       "",
       "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x80\x94 \xE2\x9C\x93\n",
       "",
       0},
      {"FileWithHexCodes",
       {"--convert", "{dir}/hex.txt", "/X"},
       "",
       "caf\xC3\xA9 cr\xC3\xA8me\n",
       "",
       0},
      {"HexCodesLeftWithoutX", {"--convert", "{dir}/hex.txt"}, "", "caf=E9 cr=E8me\n", "", 0},
      {"MissingFile",
       {"--convert", "{dir}/missing.txt", "/X"},
       "",
       "",
       "Can't find {dir}/missing.txt. Check file name and path.\n",
       2},
      {"MissingDirectory",
       {"--convert", "/no/such/dir/mail.txt"},
       "",
       "",
       "Can't find /no/such/dir/mail.txt. Check file name and path.\n",
       2},
      {"NameThatIsNoUtf8",
       {"--convert", "{dir}/caf\xE9.txt"},
       "",
       "named in Windows-1252\n",
       "",
       0},
      {"MissingNameThatIsNoUtf8ShownWithReplacement",
       {"--convert", "{dir}/caf\xE9.htm", "/X"},
       "",
       "",
       "Can't find {dir}/caf\xEF\xBF\xBD.htm. Check file name and path.\n",
       2},
      {"ControlCharactersOfANameShownAsQuestionMarks",
       {"--convert", "{dir}/x\x1B]0;title\x07\x9B\xC2\x9B.txt"},
       "",
       "",
       "Can't find {dir}/x?]0;title?\xEF\xBF\xBD?.txt. Check file name and path.\n",
       2},
      {"DirectoryIsNoFile", {"--convert", "{dir}"}, "", "", "sorvane: {dir} is a directory\n", 2},
      {"StandardInput", {"--convert"}, "Hello world\n", "Hello world\n", "", 0},
      {"DashIsStandardInput", {"--convert", "-", "/X"}, "caf=E9", "caf\xC3\xA9\n", "", 0},
      {"EmptyInput", {"--convert"}, "", "", "", 0},
      {"CrBreaksWrittenAsLf", {"--convert"}, "Hello\r", "Hello\n", "", 0},
      {"CrLfBreaksWrittenAsLf", {"--convert"}, "Hello\r\n", "Hello\n", "", 0},
      {"Utf8InputIntact",
       {"--convert", "/X"},
       "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 =E9 \xE2\x80\x94 \xE2\x9C\x93",
       "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xC3\xA9 \xE2\x80\x94 \xE2\x9C\x93\n",
       "",
       0},
      {"SoftBreakJoinsWithTheDefaultPrestring",
       {"--convert", "/X"},
       "one=\n| two\n",
       "one| two\n",
       "",
       0},
      {"SoftBreakBeforeACrOnlyBreakJoins", {"--convert", "/X"}, "a=\rb", "ab\n", "", 0},
      {"SoftBreakKeptBeforeTheGivenPrestring",
       {"--convert", "/X", "'|'"},
       "one=\n| two\n",
       "one\n| two\n",
       "",
       0},
      {"EmptyPrestringQuotesNothing",
       {"--convert", "/X", "''"},
       "one=\n> two",
       "one> two\n",
       "",
       0},
      {"QuietLetterIsIgnored", {"--convert", "/QX"}, "caf=E9", "caf\xC3\xA9\n", "", 0},
      {"HtmlDecodesCharacterCodes", {"--convert", "/hX"}, "caf=E9", "caf\xC3\xA9\n", "", 0},
      {"HtmlLeavesLineBreakCodes", {"--convert", "/hX"}, "a=0Db", "a=0Db\n", "", 0},
      {"FullStandardOutput",
       {"--convert", "{dir}/note.txt"},
       "",
       "",
       "sorvane: cannot write standard output.\n",
       1,
       "/dev/full"},
  });
}

// The usage and the version wherever they are asked for: first, or right after --convert and
// its other options. The usage keeps to 79 columns, lists every long option and ends with where
// to report bugs.
TEST(Batch, HelpAndVersionAsFiltersGiveThem) {
  // Empty, and shared by all runs of this test: the usage and the version are expected without any
  // input.
  std::istringstream in;
  const Result help = RunCommand({"--help"}, in);
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(help.Out.rfind("Usage: sorvane [FILE] [/OPTIONS] ['PRESTRING']\n", 0), 0u) << help.Out;
  EXPECT_TRUE(help.Out.ends_with("\n\nReport bugs to <maintainers@sorvane.org>.\n")) << help.Out;
  std::istringstream lines(help.Out);
  // getline drops the line break, so size() counts the line's bytes alone.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  // The names come from the program's own table, so an option added there without a line in the
  // usage fails here.
  for (const LongOption& option : LongOptions()) {
    EXPECT_NE(help.Out.find("--" + std::string(option.Name)), std::string::npos) << option.Name;
  }
  // The loop above looks for bare names only. These spellings also check the placeholder of a
  // value and the short form beside the long one.
  for (const std::string option : {"--prestring=TEXT", "--encoding=NAME", "-h, --help"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
  const Result version = RunCommand({"--version"}, in);
  EXPECT_EQ(version.Out.rfind("sorvane ", 0), 0u) << version.Out;
  EXPECT_NE(version.Out.find("\nCopyright (c) "), std::string::npos) << version.Out;
  EXPECT_NE(version.Out.find("\nLicense MIT: "), std::string::npos) << version.Out;
  // The pointers refer to the two results above, which live to the end of the test. "{dir}" is not
  // expanded here, so the missing file in one row shows that the usage is given before any file is
  // looked for.
  const std::vector<std::pair<std::vector<std::string>, const Result*>> asked = {
      {{"-h"}, &help},
      {{"--convert", "--help"}, &help},
      {{"--convert", "-h", "{dir}/missing.txt"}, &help},
      {{"--convert", "--html", "--encoding", "koi8-r", "--help"}, &help},
      {{"-V"}, &version},
      {{"--convert", "-V"}, &version},
      {{"--convert", "--tags", "--version"}, &version},
  };
  for (const auto& [args, expected] : asked) {
    const Result result = RunCommand(args, in);
    EXPECT_EQ(result.Out, expected->Out) << args.back();
    EXPECT_EQ(result.Err, "") << args.back();
    EXPECT_EQ(result.Status, 0) << args.back();
  }
}

// The long options stand for their letters, before FILE; "--" makes the next argument FILE.
TEST(BatchOptions, ConvertAsTheRowsSay) {
  // The first paragraph reacts to the quote options and the second to the capitals option. Each
  // row thus shows its option changing one paragraph while the other is reflowed as usual: "> one
  // two" or "Short New".
  const std::string quoted = "> one\n> two\n\nShort\nNew\n";
  // Without options: "This is a longer line of text short next line here indented and more".
  const std::string lines =
      "This is a longer line of text\nshort\nnext line here\n\tindented\nand more\n";
  // The rows also settle who wins. A long option beats its letter, as "--caps=join" does with
  // "/C"; the last "--prestring" beats the earlier ones, and the quoted prestring beats them both.
  // After "--" even "/CS" is a path. With a single dash, "-" is standard input but "-notes.txt" is
  // a file name.
  RunRows({
      {"RemoveQuotes", {"--convert", "--remove-quotes"}, quoted, "one two\n\nShort New\n", "", 0},
      {"KeepQuotes", {"--convert", "--keep-quotes"}, quoted, "> one\n> two\n\nShort New\n", "", 0},
      {"CapsKeep", {"--convert", "--caps=keep"}, quoted, "> one two\n\nShort\nNew\n", "", 0},
      {"CapsKeepAsTwoArguments",
       {"--convert", "--caps", "keep"},
       quoted,
       "> one two\n\nShort\nNew\n",
       "",
       0},
      {"CapsJoinWinsOverTheLetter",
       {"--convert", "--caps=join", "/C"},
       "a.\nNew\n",
       "a. New\n",
       "",
       0},
      {"NumbersKeep", {"--convert", "--numbers=keep"}, "a.\n2 b\n", "a.\n2 b\n", "", 0},
      {"NumbersJoin", {"--convert", "--numbers=join"}, "a.\n2 b\n", "a. 2 b\n", "", 0},
      {"ShortLines",
       {"--convert", "--short-lines"},
       lines,
       "This is a longer line of text short\nnext line here\n\tindented\nand more\n",
       "",
       0},
      {"Indented",
       {"--convert", "--indented"},
       lines,
       "This is a longer line of text short next line here\n\tindented and more\n",
       "",
       0},
      {"Hex", {"--convert", "--hex"}, "caf=E9", "caf\xC3\xA9\n", "", 0},
      {"Html", {"--convert", "--html"}, "<b>a</b><br>b", "a\nb\n", "", 0},
      {"Tags", {"--convert", "--tags"}, "<b>a</b>", "{BOLD}a{END BOLD}\n", "", 0},
      {"SeveralBeforeTheFile",
       {"--convert", "--hex", "--remove-quotes", "{dir}/hex.txt", "/S"},
       "",
       "caf\xC3\xA9 cr\xC3\xA8me\n",
       "",
       0},
      {"Prestring", {"--convert", "--prestring=|"}, "| one\n| two\n", "| one two\n", "", 0},
      {"PrestringAsTwoArguments",
       {"--convert", "--prestring", "|"},
       "| one\n| two\n",
       "| one two\n",
       "",
       0},
      {"LastPrestringWins",
       {"--convert", "--prestring=#", "--prestring=|"},
       "| one\n| two\n",
       "| one two\n",
       "",
       0},
      {"QuotedPrestringWins",
       {"--convert", "--prestring=#", "'|'"},
       "| one\n| two\n",
       "| one two\n",
       "",
       0},
      {"EndOfOptionsThenFile",
       {"--convert", "--", "{dir}/note.txt", "/X"},
       "",
       "Hello world\n",
       "",
       0},
      {"EndOfOptionsThenFileInTwoWords",
       {"--convert", "--hex", "--", "{dir}/my", "mail.txt"},
       "",
       "two words\n",
       "",
       0},
      {"EndOfOptionsThenAPathLikeAnOptionWord",
       {"--convert", "--", "/CS"},
       "",
       "",
       "Can't find /CS. Check file name and path.\n",
       2},
      {"EndOfOptionsAlone", {"--convert", "--"}, "one\ntwo\n", "one two\n", "", 0},
      {"DashAfterTheOptionsIsStandardInput",
       {"--convert", "--hex", "-"},
       "=E9",
       "\xC3\xA9\n",
       "",
       0},
      {"DashWordIsAFileName",
       {"--convert", "-notes.txt"},
       "",
       "",
       "Can't find -notes.txt. Check file name and path.\n",
       2},
  });
}

// Usage errors: told on two lines, exit status 2, nothing converted.
TEST(BatchOptions, UsageErrorsSayWhatWasWrong) {
  // The second line of each usage error. The first line, which names the option at fault, stands
  // in the row.
  const std::string tryHelp = "Try 'sorvane --help' for more information.\n";
  // Most rows offer "x" as input and expect no output, which shows that the arguments are checked
  // before anything is converted. The last row is no usage error: after FILE, "--html" is joined
  // to the name with a blank, so the message is that of a missing file, without the second line.
  RunRows({
      {"Unrecognized",
       {"--convert", "--bogus"},
       "x",
       "",
       "sorvane: unrecognized option '--bogus'\n" + tryHelp,
       2},
      {"UnrecognizedAfterAnOption",
       {"--convert", "--html", "--bogus=1", "{dir}/note.txt"},
       "",
       "",
       "sorvane: unrecognized option '--bogus=1'\n" + tryHelp,
       2},
      {"NoValueForAFlag",
       {"--convert", "--html=yes"},
       "x",
       "",
       "sorvane: option '--html' doesn't allow an argument\n" + tryHelp,
       2},
      {"WrongValue",
       {"--convert", "--caps=maybe"},
       "x",
       "",
       "sorvane: invalid argument 'maybe' for '--caps' (keep or join)\n" + tryHelp,
       2},
      {"MissingValue",
       {"--convert", "--numbers"},
       "x",
       "",
       "sorvane: option '--numbers' requires an argument\n" + tryHelp,
       2},
      {"MissingPrestring",
       {"--convert", "--prestring"},
       "x",
       "",
       "sorvane: option '--prestring' requires an argument\n" + tryHelp,
       2},
      {"LongOptionsAfterTheFileAreFileNameWords",
       {"--convert", "{dir}/note.txt", "--html"},
       "",
       "",
       "Can't find {dir}/note.txt --html. Check file name and path.\n",
       2},
  });
}

// Charset names as people type them: looked up once more without "-", "_" and blanks.
TEST(BatchOptions, EncodingsAsTyped) {
  // "latin-1" is found as "latin1", but "latin_99" stays unknown either way and is shown as it was
  // typed. An unknown name in the option ends with status 2, while one declared by a page only
  // gives a warning, with the text read as UTF-8 and status 0.
  RunRows({
      {"Latin1WithDash", {"--convert", "--encoding", "latin-1"}, "caf\xE9", "caf\xC3\xA9\n", "", 0},
      {"Utf8WithUnderscore",
       {"--convert", "--encoding=utf_8"},
       "caf\xC3\xA9",
       "caf\xC3\xA9\n",
       "",
       0},
      {"Windows1252WithUnderscore",
       {"--convert", "--encoding=windows_1252"},
       "\x93q\x94",
       "“q”\n",
       "",
       0},
      {"StillUnknown",
       {"--convert", "--encoding=latin_99"},
       "x",
       "",
       "sorvane: unknown encoding latin_99\n",
       2},
      // A page's own label keeps the browsers' reading: "latin_1" is no label of theirs.
      {"PageLabelNotSqueezed",
       {"--convert", "/h"},
       "<meta charset=latin_1><p>\xC3\xA9",
       "\n\n\xC3\xA9\n",
       "sorvane: unknown charset latin_1 declared; read as UTF-8\n",
       0},
  });
}

// The result ends with one line break when it is not empty, in either mode.
TEST(BatchOptions, ResultsEndWithOneLineBreak) {
  // A break is added only where one is missing, and none is taken away: "Hello\n\n" keeps both of
  // its breaks, and "Hello<br>" does not get a second one. The blank lines a paragraph puts in
  // front of the text stay as well.
  RunRows({
      {"TxtWithout", {"--convert"}, "Hello", "Hello\n", "", 0},
      {"TxtWithOne", {"--convert"}, "Hello\r\n", "Hello\n", "", 0},
      {"TxtWithTwo", {"--convert"}, "Hello\n\n", "Hello\n\n", "", 0},
      {"HtmlWithout", {"--convert", "/h"}, "<p>Hello", "\n\nHello\n", "", 0},
      {"HtmlEndingInABreak", {"--convert", "/h"}, "Hello<br>", "Hello\n", "", 0},
      {"EmptyStaysEmpty", {"--convert", "/h"}, "", "", "", 0},
      {"NothingToShowStaysEmpty", {"--convert", "/h"}, "<b></b>", "", "", 0},
  });
}

// Anything but a batch command goes to the window, unless its first argument is a mistyped
// option: that is told without loading the window.
TEST(BatchOptions, WindowArgumentsRefusedBeforeTheWindow) {
  const std::string tryHelp = "Try 'sorvane --help' for more information.\n";
  struct Row {
    std::vector<std::string> Args;
    // No value means that the arguments are not refused and may go on to the window; 2 is the exit
    // status of a refusal.
    std::optional<int> Status;
    std::string Err;
  };
  // Only an unknown word with two dashes is refused. Words with one dash, such as "-platform",
  // pass, and so do "--" alone, option letters and an empty list. "--conver" shows that a
  // shortened option is not completed.
  const std::vector<Row> rows = {
      {{"--bogus"}, 2, "sorvane: unrecognized option '--bogus'\n" + tryHelp},
      {{"--conver", "x.txt"}, 2, "sorvane: unrecognized option '--conver'\n" + tryHelp},
      {{"--bogus\x1B[31m\x1E"}, 2, "sorvane: unrecognized option '--bogus?[31m?'\n" + tryHelp},
      {{"--open"}, std::nullopt, ""},
      {{"--open", "page.htm"}, std::nullopt, ""},
      {{"--help-viewer", "Sorvane.hlp"}, std::nullopt, ""},
      {{"--serve-clipboard"}, std::nullopt, ""},
      {{"-notes.txt", "/N"}, std::nullopt, ""},
      {{"-platform", "offscreen"}, std::nullopt, ""},
      {{"/Q"}, std::nullopt, ""},
      {{"--"}, std::nullopt, ""},
      {{}, std::nullopt, ""},
  };
  for (const Row& row : rows) {
    std::ostringstream err;
    // The label must not read the first argument of the row that has none.
    EXPECT_EQ(RefuseWindowArguments(row.Args, err), row.Status)
        << (row.Args.empty() ? "" : row.Args[0]);
    // Checked for the accepted rows too: they must not print anything.
    EXPECT_EQ(err.str(), row.Err);
  }
  // The window's own flags are the ones its code reads.
  const auto flags = WindowArgumentFlags();
  // Checks one direction only: the list may hold more flags than these three, but none of these
  // may be missing from it.
  for (const char* flag : {OpenFileFlag, HelpViewerFlag, ClipboardServerFlag}) {
    EXPECT_NE(std::find(flags.begin(), flags.end(), flag), flags.end()) << flag;
  }
}

// A stream whose reading fails, as a closed or broken standard input does.
struct FailingBuffer : std::streambuf {
  // The reading functions of std::istream catch this exception and set badbit instead of passing
  // it on, so code that reads through the stream sees a failed stream and not an exception.
  int_type underflow() override { throw std::runtime_error("read error"); }
};

TEST(Batch, UnreadableStandardInputIsReported) {
  FailingBuffer buffer;
  // The stream keeps only a pointer to the buffer, so the buffer is declared first and destroyed
  // last.
  std::istream in(&buffer);
  const Result result = RunCommand({"--convert", "/X"}, in);
  EXPECT_EQ(result.Out, "");
  // The message and the status are what tell a failed reading from an empty input, which gives no
  // output either but ends with status 0.
  EXPECT_EQ(result.Err, "sorvane: cannot read standard input.\n");
  EXPECT_EQ(result.Status, 1);
}

// Rows whose output comes from the line reflow.
TEST(BatchReflow, LettersAndPrestringSetTheReflow) {
  // For quoted lines, no letter leaves the first prestring of a paragraph, "/p" removes them all
  // and "/P" keeps them all along with their breaks. In the rows with "a=D", the code becomes a
  // line break of its own in front of the one already there, hence the empty line. In the last row
  // "au=" and "lait" are joined without a blank first, and only then are the lines reflowed.
  RunRows({
      {"ParagraphsJoined",
       {"--convert"},
       "one\ntwo\n\nthree\nfour\n",
       "one two\n\nthree four\n",
       "",
       0},
      {"CrOnlyFileJoined", {"--convert"}, "one\rtwo\r", "one two\n", "", 0},
      {"QuoteLeavesTheFirstPrestring",
       {"--convert"},
       "> one\n> two\n> three\n",
       "> one two three\n",
       "",
       0},
      {"QuoteRemovesAllPrestrings",
       {"--convert", "/p"},
       "> one\n> two\n> three\n",
       "one two three\n",
       "",
       0},
      {"QuoteKeepsAllPrestrings",
       {"--convert", "/P"},
       "> one\n> two\n> three\n",
       "> one\n> two\n> three\n",
       "",
       0},
      {"GivenPrestring", {"--convert", "'ab|'"}, "ab| one\nab| two\n", "ab| one two\n", "", 0},
      {"CapitalsKeepTheirBreak", {"--convert", "/C"}, "see\nNew\nold\n", "see\nNew old\n", "", 0},
      // A code of one digit right before a line end reads CR as no digit, a bare LF as none
      // either once it is a CR LF: both twins give the window's result.
      {"CodeBeforeLfLikeItsCrLfTwin", {"--convert", "/X"}, "a=D\nb\n", "a\n\nb\n", "", 0},
      {"CodeBeforeCrLf", {"--convert", "/X"}, "a=D\r\nb\r\n", "a\n\nb\n", "", 0},
      {"HexCodesThenReflow",
       {"--convert", "/X"},
       "caf=E9 au=\nlait\nnoir\n",
       "caf\xC3\xA9 aulait noir\n",
       "",
       0},
  });
}

// Rows whose reflowed output is wrapped: at 40 with the prestring repeated, at 72 without
// digits or with a width out of range, in HTML mode as well.
TEST(BatchWrap, LetterWWrapsTheResult) {
  // This part is 70 characters long. With " no" it would be 73, one more than fits into 72, so the
  // break has to come right behind "when".
  const std::string line72 =
      "A line of more than seventy-two characters is wrapped at 72 cells when";
  // The prestring counts towards the width: "> The schedule is tight. We have to send" is exactly
  // 40 characters and still fits. In the HTML row "A paragraph of the" has 18, and " page" would
  // make it 23, over the 20 asked for.
  RunRows({
      {"QuotedReplyAt40",
       {"--convert", "/W40"},
       "He wrote:\n> The schedule is tight. We have to send the final version to the printer by "
       "Friday,\n> otherwise the next slot is in January.\n> Two things are still open:\n",
       "He wrote:\n> The schedule is tight. We have to send\n> the final version to the printer "
       "by\n> Friday, otherwise the next slot is in\n> January.\n> Two things are still open:\n",
       "",
       0},
      {"DefaultWidth", {"--convert", "/W"}, line72 + " no width\n", line72 + "\nno width\n", "", 0},
      {"BadWidth", {"--convert", "/W5"}, line72 + " no width\n", line72 + "\nno width\n", "", 0},
      {"HtmlMode",
       {"--convert", "/hW20"},
       "<p>A paragraph of the page to wrap.",
       "\n\nA paragraph of the\npage to wrap.\n",
       "",
       0},
  });
}

// Rows whose output comes from the HTML renderer.
TEST(BatchHtml, HtmlLettersRenderThePage) {
  // In the first row only the tag breaks the line. The source break behind it disappears and does
  // not leave a blank in front of "world".
  RunRows({
      {"BreakTag", {"--convert", "/h"}, "Hello<br>\nworld", "Hello\nworld\n", "", 0},
      {"SourceBreaksBecomeBlanks", {"--convert", "/H"}, "Hello\nworld\n", "Hello world\n", "", 0},
  });
}

// With "M" a message is read from its bytes; any other text, and any text in HTML mode, is
// read and converted as without the letter.
TEST(BatchMail, MessagesAreReadFromTheirBytes) {
  // The subject is encoded in UTF-8 and the body in KOI8-R, where its six bytes spell "Привет". No
  // single charset for the whole input gives both, so the row passes only if each part is decoded
  // by its own declaration.
  const std::string koi8 =
      "From: Ann <a@x.org>\nSubject: =?UTF-8?Q?Caf=C3=A9?=\nMIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=koi8-r\nContent-Transfer-Encoding: 8bit\n\n"
      "\xf0\xd2\xc9\xd7\xc5\xd4\n";
  // It starts like a header but has no MIME lines, and its row expects it to be reflowed as plain
  // text, with \xE9 read as Windows-1252.
  const std::string latin1 = "Subject: caf\xe9\nnotes\nand more\n";
  // The row with iso-8859-2 holds the same value twice: the raw byte B3 is decoded by the forced
  // encoding and gives "ł", while the code "=B3" gives "³" regardless of it. In HTML mode the
  // header line is simply text of the page.
  RunRows({
      {"Koi8Body",
       {"--convert", "/M"},
       koi8,
       "From: Ann <a@x.org>\nSubject: Café\n\nПривет\n",
       "",
       0},
      {"EncodingForcedOnAMessageIsNotAsked",
       {"--convert", "--encoding", "utf-16le", "/M"},
       koi8,
       "From: Ann <a@x.org>\nSubject: Café\n\nПривет\n",
       "",
       0},
      {"NoMessageReadAsBefore",
       {"--convert", "/M"},
       latin1,
       "Subject: café notes and more\n",
       "",
       0},
      {"NoMessageKeepsTheForcedEncoding",
       {"--convert", "--encoding", "iso-8859-2", "/MX"},
       "Zo=B3w \xb3\n",
       "Zo³w ł\n",
       "",
       0},
      {"IgnoredInHtmlMode",
       {"--convert", "/hM"},
       "MIME-Version: 1.0\n\n<b>x</b>",
       "MIME-Version: 1.0 x\n",
       "",
       0},
  });
}

// A text in UTF-16 with its byte-order mark.
std::string Utf16WithMark(std::u16string_view text) {
  // The byte-order mark U+FEFF with its low byte first, which announces little-endian text; the
  // loop has to write the units in the same order.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // Low byte, then high byte: "Ł", U+0141, becomes 41 01, and "i" becomes 69 00. Appending
    // single characters keeps such zero bytes, which would end a C string.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Rows on how the input's bytes are read: byte-order marks, --encoding, declared charsets.
TEST(BatchDecoding, MarkEncodingOrDeclarationChoosesTheCharset) {
  // The same four bytes as in koi8.htm, here with a declaration that fits them: "Łódź" where it is
  // followed, "£ód¼" where it is ignored and the bytes are read as Windows-1252.
  const std::string latin2Page = "<meta charset=\"iso-8859-2\"><p>\xA3\xF3\x64\xBC";
  // The rows fix the order of precedence: a byte-order mark beats "--encoding", which beats the
  // page's declaration. Of two unknown declarations only the first is reported. In
  // "StrayByteCostsOnlyItself" the pair C3 BC is still read as UTF-8, and the lone FC alone falls
  // back to Windows-1252; both give "ü".
  RunRows({
      {"NewNamesResolve", {"--convert", "/h"}, "<p>&check; &Ropf;</p>", "\n\n✓ ℝ\n", "", 0},
      {"Utf16LikeItsUtf8Twin",
       {"--convert"},
       Utf16WithMark(u"Łódź is\r\na city.\r\n\r\nIn Poland.\r\n"),
       "Łódź is a city.\n\nIn Poland.\n",
       "",
       0},
      {"Utf8Twin",
       {"--convert"},
       "Łódź is\na city.\n\nIn Poland.\n",
       "Łódź is a city.\n\nIn Poland.\n",
       "",
       0},
      {"StrayByteCostsOnlyItself", {"--convert"}, "M\xC3\xBCller \xFC\n", "Müller ü\n", "", 0},
      {"DeclaredCharset", {"--convert", "/h"}, latin2Page, "\n\nŁódź\n", "", 0},
      {"DeclarationIgnoredInTxtMode",
       {"--convert"},
       latin2Page,
       "<meta charset=\"iso-8859-2\"><p>£ód¼\n",
       "",
       0},
      {"UnknownDeclaredCharset",
       {"--convert", "/h"},
       "<meta charset=x-no-such><meta charset=x-other><p>\xC3\xBC",
       "\n\nü\n",
       "sorvane: unknown charset x-no-such declared; read as UTF-8\n",
       0},
      {"UnknownDeclaredCharsetPrintedSafely",
       {"--convert", "/h"},
       "<meta charset='x\x1B[31m\nred'>x",
       "x\n",
       "sorvane: unknown charset x?[31m?red declared; read as UTF-8\n",
       0},
      {"EncodingOption", {"--convert", "--encoding", "koi8-r"}, "\xF0\xD2\xC9", "При\n", "", 0},
      {"C1FromAMultiByteDecoderIsInvalid",
       {"--convert", "--encoding", "big5"},
       "\x80\xA4\x40",
       "€一\n",
       "",
       0},
      {"EncodingOptionWithEquals",
       {"--convert", "--encoding=ISO-8859-1"},
       "\x93q\x94",
       "“q”\n",
       "",
       0},
      {"EncodingOverDeclaredCharset",
       {"--convert", "--encoding", "iso-8859-2", "{dir}/koi8.htm", "/h"},
       "",
       "\n\nŁódź\n",
       "",
       0},
      {"ByteOrderMarkOverEncoding",
       {"--convert", "--encoding", "koi8-r"},
       "\xEF\xBB\xBF\xC3\xBC",
       "ü\n",
       "",
       0},
      {"UnknownEncoding",
       {"--convert", "--encoding", "x-no-such", "{dir}/note.txt"},
       "",
       "",
       "sorvane: unknown encoding x-no-such\n",
       2},
      {"UnknownEncodingShownSafely",
       {"--convert", "--encoding", "x\x1B[2J"},
       "x",
       "",
       "sorvane: unknown encoding x?[2J\n",
       2},
      {"UserDefinedIsNoEncoding",
       {"--convert", "--encoding=x-user-defined"},
       "x",
       "",
       "sorvane: unknown encoding x-user-defined\n",
       2},
      {"EncodingWithoutName",
       {"--convert", "--encoding"},
       "x",
       "",
       "sorvane: --encoding needs the name of an encoding\n",
       2},
  });
}

// The words of the refusal, whatever the name of the program in front of them; a file named
// behind the option is no name of an encoding.
TEST(BatchDecoding, AnEncodingOptionWithAnEmptyNameIsRefused) {
  // Needed here because this test calls RunCommand directly and has to expand the file's path
  // itself.
  const RowFiles files;
  for (const std::string& fileName : {std::string(), files.Expand("{dir}/note.txt")}) {
    std::vector<std::string> args = {"--convert", "--encoding="};
    // Without a name no argument is added at all; an empty string would be one more argument and a
    // different case.
    if (!fileName.empty()) args.push_back(fileName);
    std::istringstream in("x");
    const Result result = RunCommand(args, in);
    EXPECT_EQ(result.Out, "") << fileName;
    // Compares only the end of the message, so the check does not depend on the words before the
    // colon.
    EXPECT_THAT(result.Err, ::testing::EndsWith(": --encoding needs the name of an encoding\n"))
        << fileName;
    EXPECT_EQ(result.Status, 2) << fileName;
  }
}

}  // namespace
}  // namespace sorvane
