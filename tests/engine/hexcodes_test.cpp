// Hex code decoding: the worked examples of hexcodes.txt, whole and cut into pieces anywhere, and
// long texts that a decoder which searched the text again after every change would never finish.
#include "hexcodes/hexcodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "casefile.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Repeat;

// What FirstDifferingCut returns when no cut changes the result.
constexpr size_t NoCut = std::u32string_view::npos;

// The factory runs after this function has returned, so it holds its own copies of the variant and
// the prestring. Each call makes a new pass, and nothing held back in one run reaches the next.
testing::ChainFactory PassChain(HexCodeVariant variant, const Text& prestring = U">") {
  return [variant, prestring](TextSink& out) {
    return std::make_unique<HexCodePass>(variant, prestring, out);
  };
}

class HexCodeCase : public testing::CaseTest {
 protected:
  bool IsHtml() const { return TestCase().Setting("Variant") == U"HTML"; }
  Text Prestring() const { return TestCase().Setting("Prestring", U">"); }
};

TEST_P(HexCodeCase, Whole) {
  Text text = TestCase().Input;
  if (IsHtml()) {
    DecodeHexCodesHtml(text);
  } else {
    DecodeHexCodesTxt(text, Prestring());
  }
  EXPECT_PRED_FORMAT2(testing::SameText, text, TestCase().Expected);
}

TEST_P(HexCodeCase, InPieces) {
  const auto chain =
      IsHtml() ? PassChain(HexCodeVariant::Html) : PassChain(HexCodeVariant::Txt, Prestring());
  EXPECT_TRUE(testing::GivesWhereverCut(chain, TestCase().Input, TestCase().Expected));
}

INSTANTIATE_TEST_SUITE_P(HexCodes, HexCodeCase, testing::CasesOf("hexcodes.txt"),
                         testing::CaseName);

// Texts of several lines, where the pass decodes up to a line start or to the "=" that ends a line
// and holds back the rest: each is decoded as it is whole, wherever a piece ends.
TEST(HexCodePass, WhatARuleReadsAcrossALineIsNeverCutOff) {
  // In a part's charset, plain characters between codes can be bytes of the same run. With
  // utf-16le, "=41abcd=" and "=42" on the next line are the bytes 41 61 62 63 64 42, so the units
  // 6141, 6362 and 4264. With shift_jis, 82 and the letter a make one wide letter. Where no code
  // follows on the next line, only the letter that completes the last unit is taken, and "bcd"
  // stays as it is.
  const struct {
    const char* what;
    HexCodeVariant variant;
    Text input;
    // A soft line break goes together with its "=", but before a quoted line only the "=" goes.
    // With the prestring ">=" the line "  >=" counts as quoted, so the break before it stays; its
    // own "=" is still a soft break and draws up the x, and the ">two" after that is not quoted
    // and is joined too.
    Text expected;
    Text prestring = U">";
  } cases[] = {
      {"a code", HexCodeVariant::Txt, U"one\r\ncaf=E9\r\n", U"one\r\ncafé\r\n"},
      {"a soft line break", HexCodeVariant::Txt, U"one=\r\ntwo\r\nthree", U"onetwo\r\nthree"},
      {"a soft line break before a quoted line", HexCodeVariant::Txt, U"one=\n> two\nthree",
       U"one\n> two\nthree"},
      {"a UTF-8 sequence across a soft line break", HexCodeVariant::Txt, U"x\r\n=C3=\r\n=A9\r\ny",
       U"x\r\né\r\ny"},
      {"encoded words joined across a folded line", HexCodeVariant::Txt,
       U"Subject: =?UTF-8?Q?=C3?=\r\n =?UTF-8?Q?=A9?=\r\nx", U"Subject: é\r\nx"},
      {"encoded words joined across a line of blanks", HexCodeVariant::Txt,
       U"Subject: =?UTF-8?Q?=C3?=\r\n \r\n =?UTF-8?Q?=A9?=\r\nx", U"Subject: é\r\nx"},
      {"a Content-Type header going on in an indented line, then a second part",
       HexCodeVariant::Txt,
       U"Content-Type: text/plain;\r\n charset=koi8-r\r\n\r\n=F0=D2\r\n"
       U"Content-Type: text/plain\r\n\r\n=F0\r\n",
       U"Content-Type: text/plain;\r\n charset=koi8-r\r\n\r\nПр\r\n"
       U"Content-Type: text/plain\r\n\r\nð\r\n"},
      {"a part that starts right after its header", HexCodeVariant::Html,
       U"Content-Type: text/plain; charset=koi8-r\r\n=F0\r\n",
       U"Content-Type: text/plain; charset=koi8-r\r\nП\r\n"},
      {"an \"=\" before a bare LF", HexCodeVariant::Html, U"a=\nB\nc", U"a=\nB\nc"},
      {"an \"=\" line at the text's start", HexCodeVariant::Txt, U"=\r\nx\r\ny", U"=\r\nx\r\ny"},
      {"an \"=\" line after another line", HexCodeVariant::Txt, U"a\r\n=\r\nx", U"a\r\nx"},
      {"codes three and four characters before a line's final \"=\"", HexCodeVariant::Txt,
       U"one\r\ncaf=C3=\r\n=A9x=E9x=\r\ny", U"one\r\ncaféxéxy"},
      {"a line ending in \"?=\", one that opens an encoded word and one that does not",
       HexCodeVariant::Txt, U"Subject: =?bad?=\r\nwhy?=\r\nx", U"Subject: =?bad?=\r\nwhy?x"},
      {"soft line breaks before quoted lines", HexCodeVariant::Txt,
       U"one two=\r\n> three=\r\n> four\r\n", U"one two\r\n> three\r\n> four\r\n"},
      {"a quoted line whose prestring ends in the line's final \"=\"", HexCodeVariant::Txt,
       U"one=\r\n  >=\r\nx=\r\n>two\r\n", U"one\r\n  >x>two\r\n", U">="},
      {"a run in a part's charset across a soft line break, koi8-r", HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=koi8-r\r\n\r\n=F0=D2ab=\r\n=C9=D7\r\n",
       U"Content-Type: text/plain; charset=koi8-r\r\n\r\nПрabив\r\n"},
      {"a run in a part's charset across a soft line break, shift_jis", HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=shift_jis\r\n\r\n=82ab=\r\n=82=A0\r\n",
       U"Content-Type: text/plain; charset=shift_jis\r\n\r\nＢbあ\r\n"},
      {"a run in a part's charset across a soft line break, two bytes to a unit",
       HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=utf-16le\r\n\r\n=41abcd=\r\n=42\r\n",
       U"Content-Type: text/plain; charset=utf-16le\r\n\r\n慁换䉤\r\n"},
      {"a character of four bytes across a soft line break", HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=gb18030\r\n\r\nab=810=\r\n=810cd\r\n",
       U"Content-Type: text/plain; charset=gb18030\r\n\r\nab\u0080cd\r\n"},
      {"a run whose last code comes before a soft line break", HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=utf-16le\r\n\r\n=41ab=\r\ncd\r\n",
       U"Content-Type: text/plain; charset=utf-16le\r\n\r\n慁bcd\r\n"},
      {"a Content-Type line ending in \"=\"", HexCodeVariant::Txt,
       U"Content-Type: text/plain; charset=koi8-r=\r\n\r\n=F0\r\n",
       U"Content-Type: text/plain; charset=koi8-r\r\nП\r\n"},
      {"a line ending in \"=\" in the HTML variant", HexCodeVariant::Html, U"abcd=\nB\nefgh=\r\nx",
       U"abcd=\nB\nefgh=\r\nx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chain = PassChain(c.variant, c.prestring);
    // The expected text is checked on the uncut input first, so a failure here points at a
    // decoding rule, and a failure of the next line alone at what the pass holds back.
    EXPECT_EQ(testing::ResultCutAt(chain, c.input, c.input.size()), c.expected);
    EXPECT_EQ(testing::FirstDifferingCut(chain, c.input), NoCut);
  }
}

// Fed a line at a time, the pass hands on all but the last line or two, however the lines begin,
// also when every line is joined to the next by a soft line break.
// More charsets than are kept open, each used twice: one closed to make room is opened again
// when its label comes back, the current part's charset stays open all along, and a label that
// names no charset leaves its word as it was written each time.
TEST(HexCodePass, ManyDistinctCharsetsDecodeAsFew) {
  const std::vector<std::string> labels = {
      "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",
      "iso-8859-7",   "iso-8859-8",   "iso-8859-10",  "iso-8859-13",  "iso-8859-14",
      "iso-8859-15",  "iso-8859-16",  "windows-1250", "windows-1251", "windows-1253",
      "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
      "windows-874",  "koi8-u",       "ibm866",       "macintosh",    "x-mac-cyrillic",
      "big5",         "euc-jp",       "shift_jis",    "euc-kr",       "gbk",
      "gb18030",      "CP437",        "CP850",        "CP852",        "CP855",
      "CP857",        "CP860",        "CP861",        "CP862",        "CP863"};
  Text text = U"Content-Type: text/plain; charset=koi8-r\r\n";
  Text expected = text;
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 0; k < labels.size(); ++k) {
      const Text label = DecodeBytes(labels[k]);
      Text bogus = U"=?x-bogus-";
      bogus += DecimalText(static_cast<long long>(k));
      bogus += U"?q?y?=\r\n";
      text += U"=?";
      text += label;
      text += U"?q?=41?= =F0 ";
      text += bogus;
      expected += U"A П ";
      expected += bogus;
    }
  }
  Text decoded = text;
  DecodeHexCodesTxt(decoded, U">");
  EXPECT_PRED_FORMAT2(testing::SameText, decoded, expected);
}

// Fed a line at a time, the pass hands on all but the last line or two, however the lines begin,
// also when every line is joined to the next by a soft line break.
TEST(HexCodePass, HoldsBackOnlyTheLinesItStillNeeds) {
  // Each entry is a unit that decodes the same however often it is repeated. Those with a
  // Content-Type header set the charset anew each time, so nothing carries over from the unit
  // before.
  const Text lines[] = {
      U"caf=E9 au lait\r\n",
      U"    indented = code;\r\n",
      U"\tcr=E8me\n",
      U"Subject: =?UTF-8?Q?=C3=A9?=\r\nBody\r\n",
      U"Content-Type: text/plain;\r\n charset=koi8-r\r\n=F0\r\n",
      U"lorem ipsum=\r\n",
      U"Content-Type: text/plain; charset=utf-8\r\nlorem ipsum=\r\n",
      U"Content-Type: text/plain; charset=iso-8859-2\r\ncaf=E9 lorem=\r\n",
      U"Content-Type: text/plain; charset=shift_jis\r\n=82=A0 lorem=\r\n",
  };
  constexpr size_t Times = 1000;
  for (const Text& line : lines) {
    SCOPED_TRACE(testing::Mark(line));
    Text decoded = line;
    // One unit is decoded alone and the result repeated to give the expected text. That also holds
    // for units ending in a soft break, since the break is dropped at the end of a text as it is
    // between two units.
    DecodeHexCodesTxt(decoded, U">");
    TextCollector out;
    HexCodePass pass(HexCodeVariant::Txt, U">", out);
    for (size_t k = 0; k < Times; ++k) pass.Put(line);
    // Before Finish at least 998 of the 1000 units must have been handed on, so at most two are
    // held back. A pass that kept everything until the end would decode correctly and still fail
    // here.
    EXPECT_GE(out.text.size(), (Times - 2) * decoded.size());
    // Finish releases what was held for a line that might have followed, so the full comparison
    // has to come after it.
    pass.Finish();
    EXPECT_EQ(out.text, Repeat(decoded, Times));
  }
}

// A line far longer than any rule reads across is cut inside before its LF has come, where no code,
// encoded word or header runs across the cut, and a line of blanks and tabs where nothing on the
// line before reads them. Where no place near the end keeps every code whole by the look of it,
// or an "=?" stands before it, the decoder finds one as its scan goes, here from a thousand
// characters on, behind every encoded word that is decided. Fed in pieces, each gives what it
// gives whole, and those that can be cut are handed on as they come.
TEST(HexCodePass, LongLinesAreDecodedAsTheyComeWhereTheyCanBeCut) {
  constexpr size_t Times = 40000;
  const struct {
    const char* what;
    Text text;
    bool cut;
  } cases[] = {
      {"codes", Repeat(U"caf=E9 =C3=A9t=C3", Times), true},
      {"a run in a part's charset",
       U"Content-Type: text/plain; charset=shift_jis\r\n\r\n" + Repeat(U"=82=A0ab=82", Times),
       true},
      {"a CR in the line", Repeat(U"ab\rc=E9", Times), true},
      {"after a soft line break, quoted", U"x=\r\n   >" + Repeat(U" quoted", Times), true},
      {"an encoded word at its start", U"=?utf-8?q?" + Repeat(U"caf=C3=A9_", Times), false},
      {"a Content-Type header",
       U"Content-Type: text/plain; name=\"café\";" + Repeat(U" a=b;", Times), false},
      {"a Content-Type header with a wider character",
       U"Content-Type: text/plain;" + Repeat(U" a=b;", Times) + U" €" + Repeat(U" a=é;", Times),
       false},
      {"a Content-Type header with many wider characters",
       U"Content-Type: text/plain;" + Repeat(U" a=b;", Times) + Repeat(U" a=€;", Times), false},
      {"blanks and tabs at the text's start", Repeat(U"  \t", Times) + U"x=E9", true},
      {"blanks and tabs after a line", U"a=E9\r\n" + Repeat(U"  \t", Times), true},
      {"blanks and tabs after a soft line break, quoted",
       U"x=\r\n" + Repeat(U"  \t", Times) + U">q", false},
      {"blanks and tabs after an encoded word",
       U"Subject: =?utf-8?q?caf=C3=A9?=\r\n" + Repeat(U"  \t", Times) + U"x", false},
      {"blanks and tabs in a Content-Type header",
       U"Content-Type: text/plain;\r\n" + Repeat(U"  \t", Times), false},
      {"\"=\" every other character", Repeat(U"b=", 2 * Times), true},
      {"\"?\" throughout", Repeat(U"????", Times), true},
      {"UTF-8 sequences of codes", Repeat(U"=C3=A9", 3 * Times), true},
      {"codes in a part's charset, nothing else",
       U"Content-Type: text/plain; charset=iso-8859-1\r\n\r\n" + Repeat(U"=E9", 3 * Times), true},
      {"codes in Shift_JIS",
       U"Content-Type: text/plain; charset=shift_jis\r\n\r\n" + Repeat(U"=82=A0=82", 4 * Times),
       true},
      {"\"=?\" throughout", Repeat(U"=?", 2 * Times), true},
      {"encoded words throughout, some joined",
       Repeat(U"=?utf-8?q?caf=C3?= =?utf-8?q?=A9?= =?iso-8859-1?b?6Q==?=_", Times / 2), true},
      {"an encoded word opened, and \"?=\" before the line break",
       U"=?x " + Repeat(U"b=", 2 * Times) + U"b?=", true},
      {"an encoded word whose charset may run to the end", U"=?" + Repeat(U"b=", 2 * Times), false},
      {"characters above a byte and NULs beside them in a line held whole",
       U"=?" + Repeat(U"b=", Times) + Text(U"\0Ā\0", 3) + Repeat(U"b=", Times) +
           Text(U"\U0010FFFF\0", 2),
       false},
      {"an encoded word that white space behind it may join to one at the end",
       U"=?utf-8?q?caf=C3=A9?=" + Repeat(U" ", 4 * Times), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Text end = U"\r\nend";
    Text whole = c.text + end;
    DecodeHexCodesTxt(whole, U">");
    TextCollector out;
    HexCodePass pass(HexCodeVariant::Txt, U">", out, 1000);
    constexpr size_t Piece = 1000;
    for (size_t at = 0; at < c.text.size(); at += Piece) {
      pass.Put(std::u32string_view(c.text).substr(at, Piece));
    }
    // (what the pass holds of a line it can cut is a piece and a long line's length at most)
    EXPECT_EQ(out.text.size() + size_t{80} * 1024 >= whole.size(), c.cut) << whole.size();
    pass.Put(end);
    pass.Finish();
    EXPECT_TRUE(out.text == whole);
  }
}

// With this many repeats, starting over from the front after each change would cost about 100000 *
// 100000 / 2, five thousand million steps, while a single scan passes over a few hundred thousand
// characters.
constexpr size_t ManyLines = 100000;

TEST(HexCodePass, LongTextsWithoutASafeCutFedACharacterAtATimeAreLookedAtOnce) {
  // Neither text has a line end at which the pass could let go for good: the first is one line,
  // and in the second each line is joined to the next. Looking again at all it holds after each
  // character would be the slow case.
  const Text texts[] = {Repeat(U"caf=E9 ", ManyLines), U"a" + Repeat(U"=\r\n", ManyLines) + U"b"};
  for (const Text& text : texts) {
    Text whole = text;
    DecodeHexCodesTxt(whole, U">");
    // The expected text comes from the whole-text function, so this checks that the two agree; the
    // tests below check that function against results written out.
    EXPECT_EQ(testing::ResultByCharacters(PassChain(HexCodeVariant::Txt), text), whole);
  }
}

// A long text: `head`, then `piece` `times` times over, then `tail`.
struct LongText {
  LongText(Text start, Text repeated = U"", size_t count = 0, Text end = U"")
      : head(std::move(start)), piece(std::move(repeated)), times(count), tail(std::move(end)) {}

  Text Whole() const { return head + Repeat(piece, times) + tail; }

  Text head;
  Text piece;
  size_t times;
  Text tail;
};

// Long texts of one thing many times over, and what they decode to.
struct LongTextCase {
  const char* name;
  HexCodeVariant variant;
  LongText input;
  LongText expected;
};

void PrintTo(const LongTextCase& c, std::ostream* out) {
  *out << c.name;
}

const Text Koi8rHeader = U"Content-Type: text/plain; charset=koi8-r\r\n";

const LongTextCase LongTextCases[] = {
    {"SoftBreaksInARowJoinEverything",
     HexCodeVariant::Txt,
     {U"a", U"=\r\n", ManyLines, U"b"},
     {U"ab"}},
    {"SoftBreaksInLfTextJoinEverything",
     HexCodeVariant::Txt,
     {U"a", U"=\n", ManyLines, U"b"},
     {U"ab"}},
    {"QuotedSoftBreaksKeepEveryBreak",
     HexCodeVariant::Txt,
     {U"", U"> x=\r\n", ManyLines},
     {U"", U"> x\r\n", ManyLines - 1, U"> x"}},
    {"CodesDecodeInTheTxtVariant",
     HexCodeVariant::Txt,
     {U"", U"=E9", ManyLines},
     {U"", U"é", ManyLines}},
    {"CodesDecodeInTheHtmlVariant",
     HexCodeVariant::Html,
     {U"", U"=E9", ManyLines},
     {U"", U"é", ManyLines}},
    {"Utf8SequencesAcrossSoftBreaksDecode",
     HexCodeVariant::Txt,
     {U"", U"=C3=\r\n=A9", ManyLines},
     {U"", U"é", ManyLines}},
    {"AdjacentEncodedWordsDecodeAsOneGroup",
     HexCodeVariant::Txt,
     {U"", U"=?UTF-8?Q?=C3?= =?UTF-8?Q?=A9?=\r\n ", ManyLines},
     {U"", U"é", ManyLines, U"\r\n "}},
    // ("Y2Fmw6kg" is "café " in UTF-8, in base64)
    {"AHugeBase64EncodedWordDecodes",
     HexCodeVariant::Txt,
     {U"=?utf-8?b?", U"Y2Fmw6kg", ManyLines, U"?="},
     {U"", U"café ", ManyLines}},
    {"AHugeQEncodedWordDecodes",
     HexCodeVariant::Txt,
     {U"=?utf-8?q?", U"caf=C3=A9_", ManyLines, U"?="},
     {U"", U"café ", ManyLines}},
    {"MalformedWordsOnOneLineStayAsTheyAre",
     HexCodeVariant::Txt,
     {U"", U"=?a?Q?=?", ManyLines, U"=\r\nx"},
     {U"", U"=?a?Q?=?", ManyLines, U"=\r\nx"}},
    {"CodesInAPartsCharsetDecode",
     HexCodeVariant::Txt,
     {Koi8rHeader, U"=F0=D2=C9=D7=C5=D4, {x} =\r\n", ManyLines / 10},
     {Koi8rHeader, U"Привет, {x} ", ManyLines / 10}},
    {"ContentTypeLinesEachTakeEffect",
     HexCodeVariant::Html,
     {U"", Koi8rHeader + U"=F0\r\nContent-Type: text/plain\r\n=F0\r\n", ManyLines / 10},
     {U"", Koi8rHeader + U"П\r\nContent-Type: text/plain\r\nð\r\n", ManyLines / 10}},
};

class LongHexCodeText : public ::testing::TestWithParam<LongTextCase> {};

// Each decodes in one pass over it, however many codes, soft line breaks or words it holds.
TEST_P(LongHexCodeText, Decodes) {
  const LongTextCase& c = GetParam();
  Text text = c.input.Whole();
  if (c.variant == HexCodeVariant::Html) {
    DecodeHexCodesHtml(text);
  } else {
    DecodeHexCodesTxt(text, U">");
  }
  EXPECT_EQ(text, c.expected.Whole());
}

INSTANTIATE_TEST_SUITE_P(Many, LongHexCodeText, ::testing::ValuesIn(LongTextCases),
                         [](const ::testing::TestParamInfo<LongTextCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace sorvane
