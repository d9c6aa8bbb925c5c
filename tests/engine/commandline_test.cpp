// The command line: splitting one string into file name, option text and prestring; rebuilding
// that string from the program's arguments; and the settings the option letters give.
#include "program/commandline.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "program/filenames.h"

namespace sorvane {
namespace {

// What a parse gives, compared as one value so that a failing row shows every piece.
struct Parsed {
  Text FileName;
  bool HasOptions;
  Text OptionText;
  // Kept apart from Prestring because a prestring can be there and empty: a lone apostrophe gives
  // true and an empty text.
  bool HasPrestring;
  Text Prestring;
  // The defaulted comparison takes in a new field by itself; operator<< and Parts name the fields
  // and have to be extended by hand.
  bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parsed& p) {
  return out << "file '" << EncodeUtf8(p.FileName) << "' options " << p.HasOptions << " '"
             << EncodeUtf8(p.OptionText) << "' prestring " << p.HasPrestring << " '"
             << EncodeUtf8(p.Prestring) << "'";
}

// The values go in by position. OptionText and Prestring have the same type, so swapping them
// would still compile.
Parsed Parts(const CommandLine& c) {
  return {c.FileName, c.HasOptions, c.OptionText, c.HasPrestring, c.Prestring};
}

struct StringRow {
  const char* Name;
  Text Line;
  Parsed Expected;
};

// The first apostrophe is found before any slash counts, so "mail 'x/y'" has no options. What
// follows it is the prestring less its last character, which is dropped whatever it is: "'ab"
// gives "a", "'x" gives nothing and "a'b'c'" gives "b'c". In the part before the apostrophe the
// first slash ends the file name, which loses its trailing blanks and keeps its leading ones; a
// name of blanks alone becomes empty.
const StringRow StringRows[] = {
    {"Empty", U"", {U"", false, U"", false, U""}},
    {"FileNameOnly", U"mail.txt", {U"mail.txt", false, U"", false, U""}},
    {"TrailingBlanksOfTheNameDropped", U"mail.txt   /CS", {U"mail.txt", true, U"CS", false, U""}},
    {"LeadingBlanksOfTheNameKept", U"  mail.txt /x", {U"  mail.txt", true, U"x", false, U""}},
    {"OptionsOnly", U"/Q", {U"", true, U"Q", false, U""}},
    {"FurtherSlashesBelongToTheOptions", U"mail.txt/x/X", {U"mail.txt", true, U"x/X", false, U""}},
    {"OptionsAndPrestring", U"/S 'x'", {U"", true, U"S ", true, U"x"}},
    {"LoneApostrophe", U"'", {U"", false, U"", true, U""}},
    {"OneCharacterAfterTheApostrophe", U"'x", {U"", false, U"", true, U""}},
    {"LastCharacterClosesWhateverItIs", U"'ab", {U"", false, U"", true, U"a"}},
    {"FirstApostropheStartsThePrestring", U"a'b'c'", {U"a", false, U"", true, U"b'c"}},
    {"SlashInsideThePrestringIsNoOption", U"mail 'x/y'", {U"mail", false, U"", true, U"x/y"}},
    {"SlashInThePrestringAfterOptions", U"/C 'a/b'", {U"", true, U"C ", true, U"a/b"}},
    {"BlankNameBeforeOptions", U"   /N", {U"", true, U"N", false, U""}},
};

TEST(CommandLine, StringSplitsIntoItsPieces) {
  for (const StringRow& row : StringRows) {
    EXPECT_EQ(Parts(ParseCommandLine(CommandLineFromString(row.Line))), row.Expected) << row.Name;
  }
}

struct ArgumentRow {
  const char* Name;
  std::vector<std::string> Args;
  Parsed Expected;
};

// The paths that exist for the argument rows.
const std::set<std::string> ExistingPaths = {
    "/", "/home", "/home/me", "/home/me/mail.txt", "Tom's mail.txt", "notes.txt  "};

// Words are joined with one blank, so "/home/me/my" and "letter.txt" make one name. The first
// option word ends it, and later ones stay in the option text with their slashes. An existing name
// is taken whole: "Tom's mail.txt" keeps its apostrophe, so the place where the name ends has to
// travel from CommandLineFromArguments to ParseCommandLine. The missing "Tim's mail.txt" falls
// under the string rules: the name is "Tim", and the prestring "s mail.txt" loses its last t.
const ArgumentRow ArgumentRows[] = {
    {"NoArguments", {}, {U"", false, U"", false, U""}},
    {"ExistingAbsoluteFile", {"/home/me/mail.txt"}, {U"/home/me/mail.txt", false, U"", false, U""}},
    {"MissingFileInAnExistingDirectory",
     {"/home/me/typo.txt"},
     {U"/home/me/typo.txt", false, U"", false, U""}},
    {"AbsoluteFileAndOptions",
     {"/home/me/mail.txt", "/CS"},
     {U"/home/me/mail.txt", true, U"CS", false, U""}},
    {"OptionWordAlone", {"/Q"}, {U"", true, U"Q", false, U""}},
    {"LaterOptionWordsBelongToTheOptionText",
     {"mail.txt", "/x", "/X"},
     {U"mail.txt", true, U"x /X", false, U""}},
    {"PathInAMissingDirectoryIsAFileName",
     {"/nowhere/mail.txt", "/C"},
     {U"/nowhere/mail.txt", true, U"C", false, U""}},
    {"RelativePathIsAFileName",
     {"mail/today.txt", "/S"},
     {U"mail/today.txt", true, U"S", false, U""}},
    {"FileNameWithBlanksSplitOverArguments",
     {"/home/me/my", "letter.txt", "/N"},
     {U"/home/me/my letter.txt", true, U"N", false, U""}},
    {"OnlyTheFirstOptionWordSplits",
     {"mail.txt", "/C", "/home/me", "/S"},
     {U"mail.txt", true, U"C /home/me /S", false, U""}},
    {"PrestringArgument", {"/S", "'x'"}, {U"", true, U"S ", true, U"x"}},
    {"SlashInsideThePrestringArgument",
     {"mail.txt", "'/x'"},
     {U"mail.txt", false, U"", true, U"/x"}},
    {"OptionWordAfterTheApostropheDoesNotCount", {"'a", "/b'"}, {U"", false, U"", true, U"a /b"}},
    {"FurtherSlashInAnOptionWord", {"mail.txt", "/X/p"}, {U"mail.txt", true, U"X/p", false, U""}},
    {"ExistingNameWithAnApostrophe",
     {"Tom's mail.txt"},
     {U"Tom's mail.txt", false, U"", false, U""}},
    {"ExistingNameWithAnApostropheThenOptionsAndPrestring",
     {"Tom's mail.txt", "/S", "'x'"},
     {U"Tom's mail.txt", true, U"S ", true, U"x"}},
    {"ExistingNameKeepsItsTrailingBlanks",
     {"notes.txt  ", "/C"},
     {U"notes.txt  ", true, U"C", false, U""}},
    {"MissingNameWithAnApostropheStartsThePrestring",
     {"Tim's mail.txt"},
     {U"Tim", false, U"", true, U"s mail.tx"}},
};

TEST(CommandLine, ArgumentsTellFileNamesFromOptionWords) {
  // The lookup is passed in, so the rows depend on the set above and not on the files of the
  // machine that runs them.
  const auto pathExists = [](const std::string& path) { return ExistingPaths.count(path) != 0; };
  for (const ArgumentRow& row : ArgumentRows) {
    EXPECT_EQ(Parts(ParseCommandLine(CommandLineFromArguments(row.Args, pathExists))), row.Expected)
        << row.Name;
  }
}

// A word that begins with "/" and is not an existing path: its look decides whether it names a
// file or holds option letters. A file name is never read as letters, so its "Q" or "p" asks
// for nothing.
struct WordRow {
  const char* Name;
  std::vector<std::string> Args;
  Text FileName;
  // Shows how a word was read: a Q counts when it reaches ReadOptionLetters as option text and not
  // when it stays part of a name.
  bool QuietMode;
};

// A name whose "\xE9" is no UTF-8: the byte is kept as U+DCE9.
const Text NameWithAByte = Text(U"/home/me/caf") + char32_t{0xDCE9} + U".txt";

// Existence comes first: "/QX" is in the test's set and is a name, although Q and X are both
// option letters. For words not found, "/notes.txt" with its dot is a name, "/X/Q" and "/W72 /Q"
// stay letters despite a second slash, and "/tmp/x/Q", with m and x that set nothing, is a name.
// Slashes inside a prestring do not count, so "/P'//'" is letters.
const WordRow WordRows[] = {
    {"MissingDirectoryAndACapitalQ", {"/nodir/Q.txt"}, U"/nodir/Q.txt", false},
    {"MissingDirectory", {"/nodir/mail.txt"}, U"/nodir/mail.txt", false},
    {"NameWithADotInTheRoot", {"/notes.txt"}, U"/notes.txt", false},
    {"LettersOnly", {"/Qp"}, U"", true},
    {"LettersAndAPrestringOfSlashes", {"/P'//'"}, U"", false},
    {"LettersWithAFurtherSlash", {"/X/Q"}, U"", true},
    {"LettersDigitsAndBlanksWithAFurtherSlash", {"/W72 /Q"}, U"", true},
    {"MissingPathOfLetters", {"/tmp/x/Q"}, U"/tmp/x/Q", false},
    {"QuietWithAPrestringOfSlashes", {"/Q'//'"}, U"", true},
    {"ExistingDirectory", {"/tmp"}, U"/tmp", false},
    {"ExistingDirectoryMistypedName", {"/home/me/typo.txt", "/Q"}, U"/home/me/typo.txt", true},
    {"ExistingFileThatLooksLikeLetters", {"/QX"}, U"/QX", false},
    {"NameThatIsNoUtf8", {"/home/me/caf\xE9.txt", "/Q"}, NameWithAByte, true},
    {"LettersWithAFurtherSlash", {"/L/Q"}, U"", true},
    {"FurtherSlashWithOtherCharacters", {"/tmp/x/Q"}, U"/tmp/x/Q", false},
    {"WrapWidthWithAFurtherSlash", {"mail.txt", "/W66/Q"}, U"mail.txt", true},
};

TEST(CommandLine, WordsThatBeginWithASlashAreNamesOrLetters) {
  const std::set<std::string> existing = {"/tmp", "/home/me", "/QX"};
  const auto pathExists = [&existing](const std::string& path) {
    return existing.count(path) != 0;
  };
  for (const WordRow& row : WordRows) {
    const CommandLine parsed = ParseCommandLine(CommandLineFromArguments(row.Args, pathExists));
    EXPECT_EQ(parsed.FileName, row.FileName) << row.Name;
    EXPECT_EQ(ReadOptionLetters(parsed.OptionText).Quiet, row.QuietMode) << row.Name;
  }
}

// The file-name part keeps its bytes: written back they are the bytes given. Option text and
// prestring decode as before: UTF-8, or Windows-1252 when they are not UTF-8.
TEST(CommandLine, FileNamePartKeepsItsBytes) {
  const auto nothingExists = [](const std::string&) { return false; };
  const CommandLine parsed = ParseCommandLine(CommandLineFromArguments(
      {"old\xE9", "mail\xFF\xC3\xA9.txt", "/S\xE9", "'\xE9'"}, nothingExists));
  // The E9 before the blank is no UTF-8, so it is carried as U+DCE9 and turns back into its byte
  // here; C3 A9 is decoded to é and encoded again to the same two bytes.
  EXPECT_EQ(FileNameBytes(parsed.FileName), "old\xE9 mail\xFF\xC3\xA9.txt");
  // For display the stray bytes become U+FFFD, from which they cannot be recovered, so this text
  // cannot stand in for the file's name.
  EXPECT_EQ(ShownFileName(parsed.FileName), U"old\uFFFD mail\uFFFD\u00E9.txt");
  EXPECT_EQ(parsed.OptionText, U"S\u00E9 ");
  EXPECT_EQ(parsed.Prestring, U"\u00E9");

  // A prestring that begins inside a name's argument.
  const CommandLine joined =
      ParseCommandLine(CommandLineFromArguments({"caf\xE9'\xE9'"}, nothingExists));
  // One argument holds E9 on both sides of the apostrophe, and the split decides: before it the
  // byte is kept, behind it the byte is read as Windows-1252 é.
  EXPECT_EQ(FileNameBytes(joined.FileName), "caf\xE9");
  EXPECT_EQ(joined.Prestring, U"\u00E9");
}

// The settings the letters change, compared as one value.
struct Settings {
  std::string DocMode;
  std::string ShowTagsOption;
  std::string HexOption;
  // This and the next two modes start as L; the upper-case letter sets K and the lower-case one R,
  // which wins when both are given: "Pp" and "pP" both give R.
  std::string PrestringMode;
  std::string CapMode;
  std::string NumberMode;
  std::string ShortLineOption;
  std::string IndentOption;
  bool QuietMode;
  bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "DocMode '" << s.DocMode << "' ShowTags '" << s.ShowTagsOption << "' Hex '"
             << s.HexOption << "' Prestring '" << s.PrestringMode << "' Cap '" << s.CapMode
             << "' Number '" << s.NumberMode << "' Short '" << s.ShortLineOption << "' Indent '"
             << s.IndentOption << "' Quiet " << s.QuietMode;
}

// Filled by position, mostly from strings, so a wrong order would compile. Settings of the Store
// that are absent here, such as PdfOption and WrapOption, are checked by tests of their own below.
Settings SettingsOf(const Store& s) {
  return {s.DocMode,    s.ShowTagsOption,  s.HexOption,    s.PrestringMode, s.CapMode,
          s.NumberMode, s.ShortLineOption, s.IndentOption, s.QuietMode};
}

struct LetterRow {
  const char* Name;
  Text OptionText;
  Settings Expected;
};

// Characters that are no option letters are passed over: in "T n-P S" the blanks and the hyphen do
// nothing, while T gives indent I, n number mode R, P prestring mode K and S short lines S. With h
// or H the reflow letters are dropped, so "HcPNST" leaves the three modes at L, but X and Q still
// count, as "hXQ" shows. H differs from h by the y in ShowTagsOption.
const LetterRow LetterRows[] = {
    {"NoLettersKeepTheDefaults", U"", {"", "", "", "L", "L", "L", "", "", false}},
    {"OtherCharactersAreIgnored", U"Z9 !/", {"", "", "", "L", "L", "L", "", "", false}},
    {"CapitalsAndShortLines", U"CS", {"", "", "", "L", "K", "L", "S", "", false}},
    {"Quiet", U"Q", {"", "", "", "L", "L", "L", "", "", true}},
    {"LowerCaseQIsNotQuiet", U"q", {"", "", "", "L", "L", "L", "", "", false}},
    {"QuietWithHexCodes", U"QX", {"", "", "X", "L", "L", "L", "", "", true}},
    {"OnlyUpperCaseXCounts", U"x/X", {"", "", "X", "L", "L", "L", "", "", false}},
    {"LowerCaseXIsNothing", U"x", {"", "", "", "L", "L", "L", "", "", false}},
    {"LettersInAnyOrderAndCombination", U"T n-P S", {"", "", "", "K", "L", "R", "S", "I", false}},
    {"KeepPrestrings", U"P", {"", "", "", "K", "L", "L", "", "", false}},
    {"LowerCasePWins", U"Pp", {"", "", "", "R", "L", "L", "", "", false}},
    {"LowerCasePWinsInEitherOrder", U"pP", {"", "", "", "R", "L", "L", "", "", false}},
    {"LowerCaseCWins", U"cC", {"", "", "", "L", "R", "L", "", "", false}},
    {"KeepBeforeNumbers", U"N", {"", "", "", "L", "L", "K", "", "", false}},
    {"LowerCaseNWins", U"Nn", {"", "", "", "L", "L", "R", "", "", false}},
    {"HtmlWithoutMarkers", U"h", {"H", "", "", "L", "L", "L", "", "", false}},
    {"HtmlWithMarkers", U"H", {"H", "y", "", "L", "L", "L", "", "", false}},
    {"HtmlIgnoresTheReflowLetters", U"HcPNST", {"H", "y", "", "L", "L", "L", "", "", false}},
    {"LowerCaseHIgnoresThemToo", U"hpCnST", {"H", "", "", "L", "L", "L", "", "", false}},
    {"HtmlWithHexCodesAndQuiet", U"hXQ", {"H", "", "X", "L", "L", "L", "", "", true}},
};

TEST(CommandLine, LettersGiveTheirSettings) {
  for (const LetterRow& row : LetterRows) {
    // A new Store for each row, because an absent letter leaves its setting as it was and a row
    // would otherwise inherit from the one before.
    Store store;
    ApplyOptionLetters(ReadOptionLetters(row.OptionText), store);
    EXPECT_EQ(SettingsOf(store), row.Expected) << row.Name;
  }
}

// "F" cleans up PDF copies in TXT mode; HTML mode has no reflow and ignores it.
TEST(CommandLine, LetterFCleansUpPdfCopiesInTxtModeOnly) {
  // "FL" gives nothing because L selects HTML mode too, and it does so from behind the F, so the
  // order of the letters does not matter.
  const std::vector<std::pair<Text, std::string>> rows = {
      {U"F", "F"}, {U"SF", "F"}, {U"f", ""}, {U"hF", ""}, {U"FL", ""}};
  for (const auto& [letters, pdfOption] : rows) {
    Store store;
    ApplyOptionLetters(ReadOptionLetters(letters), store);
    EXPECT_EQ(store.PdfOption, pdfOption) << EncodeUtf8(letters);
  }
}

// "L" selects HTML mode in the browser layout, with format tags only with "H"; it is read with
// "H" and "h", so the reflow's letters are ignored beside it.
TEST(CommandLine, LetterLSelectsTheBrowserLayout) {
  const std::vector<std::tuple<Text, Settings, std::string>> rows = {
      {U"L", {"H", "", "", "L", "L", "L", "", "", false}, "L"},
      {U"HL", {"H", "y", "", "L", "L", "L", "", "", false}, "L"},
      {U"hLcS", {"H", "", "", "L", "L", "L", "", "", false}, "L"},
      {U"h", {"H", "", "", "L", "L", "L", "", "", false}, ""},
      {U"l", {"", "", "", "L", "L", "L", "", "", false}, ""},
  };
  for (const auto& [letters, settings, layout] : rows) {
    Store store;
    ApplyOptionLetters(ReadOptionLetters(letters), store);
    EXPECT_EQ(SettingsOf(store), settings) << EncodeUtf8(letters);
    EXPECT_EQ(store.BrowserLayoutOption, layout) << EncodeUtf8(letters);
    // The predicate must agree with the string, so callers may ask either one.
    EXPECT_EQ(store.UsesBrowserLayout(), layout == "L");
  }
}

// "M" reads whole mails in TXT mode; HTML mode ignores it like the reflow's letters.
TEST(CommandLine, LetterMReadsWholeMailsInTxtModeOnly) {
  const std::vector<std::pair<Text, std::string>> rows = {
      {U"M", "M"}, {U"XMS", "M"}, {U"hM", ""}, {U"ML", ""}, {U"m", ""}};
  for (const auto& [letters, mail] : rows) {
    Store store;
    ApplyOptionLetters(ReadOptionLetters(letters), store);
    EXPECT_EQ(store.MailOption, mail) << EncodeUtf8(letters);
    EXPECT_EQ(store.ReadsWholeMails(), mail == "M");
  }
}

// "W" wraps in both modes; digits right after it set the width when it is 20 to 999, and any
// other number leaves 72.
TEST(CommandLine, LetterWWrapsAtTheWidthItsDigitsGive) {
  // Digits count when they stand right behind the W: "W 66" keeps 72, and "X66" sets neither
  // wrapping nor width. The value is checked and not its length, so "W0066" is 66, while
  // 99999999999, more than a 32-bit int holds, gives 72 and not a wrapped number. 19 and 1000 lie
  // just outside the range, yet W still turns wrapping on. The last column shows that W leaves the
  // mode alone: H comes from h or L.
  const std::vector<std::tuple<Text, std::string, int, std::string>> rows = {
      {U"W", "W", 72, ""},     {U"W66", "W", 66, ""},          {U"XW20Q", "W", 20, ""},
      {U"W999", "W", 999, ""}, {U"W19", "W", 72, ""},          {U"W1000", "W", 72, ""},
      {U"W0066", "W", 66, ""}, {U"W99999999999", "W", 72, ""}, {U"W 66", "W", 72, ""},
      {U"hW40", "W", 40, "H"}, {U"LW", "W", 72, "H"},          {U"X66", "", 72, ""},
      {U"w66", "", 72, ""},
  };
  for (const auto& [letters, option, width, mode] : rows) {
    Store store;
    ApplyOptionLetters(ReadOptionLetters(letters), store);
    EXPECT_EQ(store.WrapOption, option) << EncodeUtf8(letters);
    EXPECT_EQ(store.WrapWidth, width) << EncodeUtf8(letters);
    EXPECT_EQ(store.DocMode, mode) << EncodeUtf8(letters);
  }
}

TEST(CommandLine, AbsentLettersLeaveSettingsAsTheyWereButQuietIsAlwaysSet) {
  Store store;
  store.CapMode = "R";
  store.PrestringMode = "K";
  store.HexOption = "X";
  // Starts as true to show that a text without Q switches it off, unlike the strings above, which
  // absent letters leave alone.
  store.QuietMode = true;
  ApplyOptionLetters(ReadOptionLetters(U"N"), store);
  // N changes the number mode from L to K, and the X, K and R set above come through. The extra
  // parentheses keep the preprocessor from splitting the braces at their commas into further macro
  // arguments.
  EXPECT_EQ(SettingsOf(store), (Settings{"", "", "X", "K", "R", "K", "", "", false}));
}

}  // namespace
}  // namespace sorvane
