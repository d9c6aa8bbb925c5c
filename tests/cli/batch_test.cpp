// The batch conversion run in-process: each row gives the arguments and standard input, and
// the standard output, standard error and exit status expected of them.
#include "batch/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testfiles.h"

namespace sorvane {
namespace {

// "{dir}" in an argument or an expected text stands for the directory of the row files.
constexpr const char* DirToken = "{dir}";

struct BatchRow {
  const char* Name;
  std::vector<std::string> Args;
  std::string Input;
  std::string Out;
  std::string Err;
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
    testing::WriteFileBytes(dir_ / "latin1.txt", "caf\xE9 cr\xE8me\n");
    testing::WriteFileBytes(dir_ / "hex.txt", "caf=E9 cr=E8me\r\n");
    testing::WriteFileBytes(dir_ / "caf\xE9.txt", "named in Windows-1252\n");
    testing::WriteFileBytes(dir_ / "koi8.htm", "<meta charset=koi8-r><p>\xA3\xF3\x64\xBC");
    testing::WriteFileBytes(dir_ / "greek.txt",
                            "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x80\x94 \xE2\x9C\x93\n");
  }
  std::string Expand(std::string text) const {
    for (size_t pos; (pos = text.find(DirToken)) != std::string::npos;) {
      text.replace(pos, std::string(DirToken).size(), dir_.Path().string());
    }
    return text;
  }

 private:
  const testing::ScratchDirectory dir_{"sorvane-batch"};
};

struct Result {
  std::string Out;
  std::string Err;
  int Status;
};

Result RunCommand(const std::vector<std::string>& args, std::istream& in,
                  const char* outputFile = nullptr) {
  std::ostringstream caught;
  std::ofstream file;
  if (outputFile != nullptr) {
    file.open(outputFile, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << outputFile;
  }
  std::ostream& out = outputFile != nullptr ? static_cast<std::ostream&>(file) : caught;
  std::ostringstream err;
  const int status = RunBatch(args, in, out, err, {SORVANE_DATA_DIR});
  return {caught.str(), err.str(), status};
}

void RunRows(const std::vector<BatchRow>& rows) {
  const RowFiles files;
  for (const BatchRow& row : rows) {
    std::vector<std::string> args;
    for (const std::string& arg : row.Args) args.push_back(files.Expand(arg));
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
  RunRows({
      {"File", {"--convert", "{dir}/note.txt"}, "", "Hello world\n", "", 0},
      {"FileNameWithABlank", {"--convert", "{dir}/my", "mail.txt"}, "", "two words\n", "", 0},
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
      {"DirectoryIsNoFile",
       {"--convert", "{dir}"},
       "",
       "",
       "Can't find {dir}. Check file name and path.\n",
       2},
      {"StandardInput", {"--convert"}, "Hello world\n", "Hello world\n", "", 0},
      {"DashIsStandardInput", {"--convert", "-", "/X"}, "caf=E9", "caf\xC3\xA9", "", 0},
      {"EmptyInput", {"--convert"}, "", "", "", 0},
      {"CrBreaksWrittenAsLf", {"--convert"}, "Hello\r", "Hello\n", "", 0},
      {"CrLfBreaksWrittenAsLf", {"--convert"}, "Hello\r\n", "Hello\n", "", 0},
      {"Utf8InputIntact",
       {"--convert", "/X"},
       "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 =E9 \xE2\x80\x94 \xE2\x9C\x93",
       "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xC3\xA9 \xE2\x80\x94 \xE2\x9C\x93",
       "",
       0},
      {"SoftBreakJoinsWithTheDefaultPrestring",
       {"--convert", "/X"},
       "one=\n| two\n",
       "one| two\n",
       "",
       0},
      {"SoftBreakBeforeACrOnlyBreakJoins", {"--convert", "/X"}, "a=\rb", "ab", "", 0},
      {"SoftBreakKeptBeforeTheGivenPrestring",
       {"--convert", "/X", "'|'"},
       "one=\n| two\n",
       "one\n| two\n",
       "",
       0},
      {"EmptyPrestringQuotesNothing", {"--convert", "/X", "''"}, "one=\n> two", "one> two", "", 0},
      {"QuietLetterIsIgnored", {"--convert", "/QX"}, "caf=E9", "caf\xC3\xA9", "", 0},
      {"HtmlDecodesCharacterCodes", {"--convert", "/hX"}, "caf=E9", "caf\xC3\xA9", "", 0},
      {"HtmlLeavesLineBreakCodes", {"--convert", "/hX"}, "a=0Db", "a=0Db", "", 0},
      {"FullStandardOutput",
       {"--convert", "{dir}/note.txt"},
       "",
       "",
       "sorvane: cannot write standard output.\n",
       1,
       "/dev/full"},
      {"Version", {"--version"}, "", "sorvane 1.0.4\n", "", 0},
  });
}

TEST(Batch, HelpShowsTheUsage) {
  std::istringstream in;
  const Result result = RunCommand({"--help"}, in);
  EXPECT_EQ(result.Out.rfind("Usage: sorvane [FILE] [/OPTIONS] ['PRESTRING']\n", 0), 0u)
      << result.Out;
  EXPECT_NE(result.Out.find("sorvane --convert [--encoding NAME] [FILE] [/OPTIONS] ['PRESTRING']"),
            std::string::npos);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);
}

// A stream whose reading fails, as a closed or broken standard input does.
struct FailingBuffer : std::streambuf {
  int_type underflow() override { throw std::runtime_error("read error"); }
};

TEST(Batch, UnreadableStandardInputIsReported) {
  FailingBuffer buffer;
  std::istream in(&buffer);
  const Result result = RunCommand({"--convert", "/X"}, in);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "sorvane: cannot read standard input.\n");
  EXPECT_EQ(result.Status, 1);
}

// Rows whose output comes from the line reflow.
TEST(BatchReflow, LettersAndPrestringSetTheReflow) {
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

// Rows whose output comes from the HTML renderer.
TEST(BatchHtml, HtmlLettersRenderThePage) {
  RunRows({
      {"BreakTag", {"--convert", "/h"}, "Hello<br>\nworld", "Hello\nworld", "", 0},
      {"SourceBreaksBecomeBlanks", {"--convert", "/H"}, "Hello\nworld\n", "Hello world", "", 0},
  });
}

// A text in UTF-16 with its byte-order mark.
std::string Utf16WithMark(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Rows on how the input's bytes are read: byte-order marks, --encoding, declared charsets.
TEST(BatchDecoding, MarkEncodingOrDeclarationChoosesTheCharset) {
  const std::string latin2Page = "<meta charset=\"iso-8859-2\"><p>\xA3\xF3\x64\xBC";
  RunRows({
      {"NewNamesResolve", {"--convert", "/h"}, "<p>&check; &Ropf;</p>", "\n\n✓ ℝ", "", 0},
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
      {"DeclaredCharset", {"--convert", "/h"}, latin2Page, "\n\nŁódź", "", 0},
      {"DeclarationIgnoredInTxtMode",
       {"--convert"},
       latin2Page,
       "<meta charset=\"iso-8859-2\"><p>£ód¼",
       "",
       0},
      {"UnknownDeclaredCharset",
       {"--convert", "/h"},
       "<meta charset=x-no-such><meta charset=x-other><p>\xC3\xBC",
       "\n\nü",
       "sorvane: unknown charset x-no-such declared; read as UTF-8\n",
       0},
      {"UnknownDeclaredCharsetPrintedSafely",
       {"--convert", "/h"},
       "<meta charset='x\x1B[31m\nred'>x",
       "x",
       "sorvane: unknown charset x?[31m?red declared; read as UTF-8\n",
       0},
      {"EncodingOption", {"--convert", "--encoding", "koi8-r"}, "\xF0\xD2\xC9", "При", "", 0},
      {"C1FromAMultiByteDecoderIsInvalid",
       {"--convert", "--encoding", "big5"},
       "\x80\xA4\x40",
       "€一",
       "",
       0},
      {"EncodingOptionWithEquals",
       {"--convert", "--encoding=ISO-8859-1"},
       "\x93q\x94",
       "“q”",
       "",
       0},
      {"EncodingOverDeclaredCharset",
       {"--convert", "--encoding", "iso-8859-2", "{dir}/koi8.htm", "/h"},
       "",
       "\n\nŁódź",
       "",
       0},
      {"ByteOrderMarkOverEncoding",
       {"--convert", "--encoding", "koi8-r"},
       "\xEF\xBB\xBF\xC3\xBC",
       "ü",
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
  const RowFiles files;
  for (const std::string& fileName : {std::string(), files.Expand("{dir}/note.txt")}) {
    std::vector<std::string> args = {"--convert", "--encoding="};
    if (!fileName.empty()) args.push_back(fileName);
    std::istringstream in("x");
    const Result result = RunCommand(args, in);
    EXPECT_EQ(result.Out, "") << fileName;
    EXPECT_THAT(result.Err, ::testing::EndsWith(": --encoding needs the name of an encoding\n"))
        << fileName;
    EXPECT_EQ(result.Status, 2) << fileName;
  }
}

}  // namespace
}  // namespace sorvane
