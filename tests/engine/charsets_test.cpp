// Charset labels as browsers read them, and decoding in those charsets with every invalid byte
// kept as its Windows-1252 character.
#include "bytes/charsets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bytes/charsetlabels.h"
#include "bytes/decoding.h"
#include "testbytepieces.h"

namespace sorvane {
namespace {

// Runs tables of labels and byte strings through the label lookup and through Charset, and
// compares the results with expected encodings and code points. The lookup tests need no decoder;
// the others build a Charset from a label and call its decoding methods. These differ in how they
// treat invalid bytes: Decode keeps them as characters, DecodeValid and DecodeValidInPieces refuse
// the input, and DecodeFirst reports them through a flag. Several tests use one Charset for more
// than one call, so state left over from an earlier call would show as a wrong result.
struct DecodeCase {
  const char* Label;
  std::string Bytes;
  Text Expected;
};

// The lookup ignores case and outer blanks, so " latin1\t" is found. An unknown label is not an
// error: it comes back trimmed and in lower case, as " No-Such-Charset " gives "no-such-charset".
TEST(Charsets, LabelsNameTheEncodingsBrowsersRead) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ISO-8859-1", "windows-1252"},
      {" latin1\t", "windows-1252"},
      {"US-ASCII", "windows-1252"},
      {"Shift_JIS", "shift_jis"},
      {"x-sjis", "shift_jis"},
      {"GB2312", "gbk"},
      {"EUC-KR", "euc-kr"},
      {"ks_c_5601-1987", "euc-kr"},
      {"Big5", "big5"},
      {"KOI8-R", "koi8-r"},
      {"ISO-8859-15", "iso-8859-15"},
      {"l9", "iso-8859-15"},
      {"latin2", "iso-8859-2"},
      {"ecma-118", "iso-8859-7"},
      {"logical", "iso-8859-8-i"},
      {"visual", "iso-8859-8"},
      {"iso-8859-9", "windows-1254"},
      {"tis-620", "windows-874"},
      {"x-cp1250", "windows-1250"},
      {"cp1251", "windows-1251"},
      {"cp866", "ibm866"},
      {"x-mac-roman", "macintosh"},
      {"csshiftjis", "shift_jis"},
      {"iso-ir-58", "gbk"},
      {"windows-949", "euc-kr"},
      {"utf-16", "utf-16le"},
      {"utf8", "utf-8"},
      {"UTF-32LE", "utf-32le"},
      {" No-Such-Charset ", "no-such-charset"},
  };
  for (const auto& [label, encoding] : cases) EXPECT_EQ(EncodingOfLabel(label), encoding) << label;
  EXPECT_TRUE(SameEncoding("latin1", "Windows-1252"));
  EXPECT_TRUE(SameEncoding("UTF-8", "unicode-1-1-utf-8"));
  EXPECT_FALSE(SameEncoding("ISO-8859-1", "ISO-8859-2"));
  // A lookup that gave one common value for unknown labels would fail here; each resolves to its
  // own name instead.
  EXPECT_FALSE(SameEncoding("x-one", "x-two"));
}

// Bytes that the encodings a label could be mistaken for read differently.
TEST(Charsets, BytesAreReadInTheEncodingTheirLabelNames) {
  const std::vector<DecodeCase> cases = {
      {"ISO-8859-15", "\xA4\xBD", U"€œ"},  // not Cyrillic as in ISO-8859-5, not ¤½ as in Latin-1
      {"l9", "\xA4", U"€"},
      {"iso-8859-9", "\x80\xFD", U"€ı"},  // Windows-1254 has the euro sign, ISO-8859-9 a control
      {"tis-620", "\x80\xA1", U"€ก"},
      {"logical", "\xE0", U"א"},
      {"x-mac-roman", "\x80", U"Ä"},
      {"cp866", "\x80", U"А"},
      {"koi8-u", "\xA4", U"є"},  // ╓ in KOI8-R
      {"utf-16", std::string("A\0", 2), U"A"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Charset(c.Label).Decode(c.Bytes), c.Expected) << c.Label;
  }
}

// Typed names: the label as it is where it is known, else its squeezed twin; a squeezed label
// never names two encodings.
TEST(Charsets, TypedLabelsAreLookedUpOnceMoreSqueezed) {
  // Squeezing drops hyphens, underscores and blanks, and a match gives the table's spelling:
  // "WINDOWS 1251" finds "windows-1251". A label known as typed keeps even its capitals. Where
  // nothing is found the typed text comes back unchanged, also for "--", of which squeezing leaves
  // nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"KOI8-R", "KOI8-R"},
      {"latin-1", "latin1"},
      {"utf_8", "utf-8"},
      {"windows_1252", "windows-1252"},
      {"WINDOWS 1251", "windows-1251"},
      {"iso_8859_15", "iso-8859-15"},
      {"utf_32_le", "utf32le"},
      {"x-no-such", "x-no-such"},
      {"--", "--"},
  };
  for (const auto& [typed, label] : cases) EXPECT_EQ(TypedCharsetLabel(typed), label) << typed;
  std::map<std::string, std::string_view> encodings;
  for (const CharsetLabel& entry : CharsetLabels()) {
    std::string squeezed;
    for (const char ch : entry.Label) {
      if (ch != '-' && ch != '_' && ch != ' ') squeezed.push_back(ch);
    }
    // emplace leaves an existing entry alone and returns it. The first label with a given squeezed
    // form is compared with itself; a later one, as "x_a" after "x-a", is compared with the first
    // one's encoding.
    const auto [at, added] = encodings.emplace(squeezed, entry.Encoding);
    EXPECT_EQ(at->second, entry.Encoding) << entry.Label;
  }
}

// This cannot be read off EncodingOfLabel, which gives windows-1252 for US-ASCII and ISO-8859-1
// alike. "usa" shows that the whole label counts and not its beginning "us".
TEST(Charsets, NamesOfUsAscii) {
  for (const char* label : {"US-ASCII", "ascii", "ANSI_X3.4-1968", "iso646-US", "us", "IBM367"}) {
    EXPECT_TRUE(NamesUsAscii(label)) << label;
  }
  for (const char* label : {"ISO-8859-1", "utf-8", "usa", ""}) EXPECT_FALSE(NamesUsAscii(label));
}

TEST(Charsets, TheLabelTableIsSortedAndLowerCase) {
  const auto labels = CharsetLabels();
  ASSERT_FALSE(labels.empty());
  // Strictly less, so a label listed twice fails as well as one out of order.
  for (size_t i = 1; i < labels.size(); ++i) EXPECT_LT(labels[i - 1].Label, labels[i].Label);
  for (const CharsetLabel& entry : labels) {
    EXPECT_EQ(EncodingOfLabel(entry.Label), entry.Encoding);
  }
}

TEST(Charsets, EveryEncodingOfTheTableDecodesButTheTwoWithoutDecoder) {
  for (const CharsetLabel& entry : CharsetLabels()) {
    // A label can be in the table and still have no decoder, so Known tells whether bytes can be
    // decoded, not whether the label was found.
    const bool decodable = entry.Encoding != "x-user-defined" && entry.Encoding != "hz-gb-2312";
    EXPECT_EQ(Charset(entry.Label).Known(), decodable) << entry.Label;
  }
  EXPECT_EQ(Charset("shift_jis").SystemName(), "CP932");
  EXPECT_FALSE(Charset("x-no-such-charset").Known());
  EXPECT_FALSE(Charset("UTF-8//IGNORE").Known());
  EXPECT_FALSE(Charset("").Known());
}

TEST(Charsets, UnitLengths) {
  EXPECT_EQ(Charset("utf-16").UnitLength(), 2u);
  EXPECT_EQ(Charset("UTF-16BE").UnitLength(), 2u);
  EXPECT_EQ(Charset("UTF-32").UnitLength(), 4u);
  EXPECT_EQ(Charset("utf-32le").UnitLength(), 4u);
  EXPECT_EQ(Charset("utf-8").UnitLength(), 1u);
  EXPECT_EQ(Charset("Shift_JIS").UnitLength(), 1u);
}

// After a failed sequence one unit falls back and reading goes on right behind it. In the UTF-8
// row C3 lacks its continuation byte and gives Ã, then ( is read; ED A0 80 would be a surrogate,
// so its bytes give í, U+00A0 and €. In the UTF-16LE row the lone surrogate 00 D8 gives U+0000 and
// Ø, and the odd last byte gives C. In the UTF-32LE row 0x110000 lies past the last code point, so
// its four bytes become four characters.
TEST(Charsets, DecodeKeepsEveryInvalidByteAsWindows1252) {
  const std::vector<DecodeCase> cases = {
      {"ISO-8859-1", "\x93quoted\x94 caf\xE9", U"“quoted” café"},
      {"Shift_JIS", "\x93\xFA\x96\x7B \x87\x40", U"日本 ①"},  // ① only in Windows-31J
      {"x-sjis", "\x81\x20", U"\u0081 "},                     // a lead byte without its trail
      {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", U"Привет"},
      {"ISO-8859-2",
       "\xA3\xF3"
       "d\xBC",
       U"Łódź"},
      {"ISO-8859-3", "\xA5\xA6", U"¥Ĥ"},                  // 0xA5 unassigned there
      {"EUC-KR", "\xC7\xD1\xB1\xB9\x81\x41", U"한국갂"},  // 갂 only in Windows-949
      {"GB2312", "\xB0\xA1\x81\x30\x81\x30", U"啊\u0080"},
      {"Big5", "\xA4\x40\x88\x62", U"一\u00CA\u0304"},
      // a byte the decoder reads alone as a C1 control character is no character there
      {"Big5", "a\x80\xA4\x40\x80", U"a€一€"},
      {"EUC-JP", "\x85\xA4\xA2\x8E\xB1\x9F\x8F\xB0\xA1", U"…あｱŸ丂"},
      {"UTF-8", "a\xC3(\xED\xA0\x80\xE2\x82", U"aÃ(í\u00A0€â‚"},
      {"windows-1252", "\x80\x81\x8D\x8F\x90\x9D\x9F", U"€\u0081\u008D\u008F\u0090\u009DŸ"},
      {"UTF-16LE",
       std::string("A\0\0\xD8"
                   "B\0C",
                   7),
       Text(U"A\0ØBC", 5)},
      {"UTF-32LE", std::string("A\0\0\0\0\0\x11\0", 8), Text(U"A\0\0\x11\0", 5)},
      {"x-no-such-charset", "caf\xE9", U"café"},
  };
  for (const DecodeCase& c : cases) {
    Charset charset(c.Label);
    EXPECT_EQ(charset.Decode(c.Bytes), c.Expected) << c.Label;
    // a second call starts afresh
    EXPECT_EQ(charset.Decode(c.Bytes), c.Expected) << c.Label;
    // the same bytes in pieces cut anywhere
    const auto decoder = [&c](TextSink& out) {
      return std::make_unique<ByteDecoderPass>(DecodingChoice{0, c.Label, {}}, out);
    };
    EXPECT_EQ(testing::TextOfBytesCutAt(decoder, c.Bytes, 0), c.Expected) << c.Label;
    EXPECT_EQ(testing::FirstDifferingByteCut(decoder, c.Bytes), std::string_view::npos) << c.Label;
  }
}

TEST(Charsets, Windows1252IsTheTextModelsCodePage) {
  std::string bytes;
  Text expected;
  for (int code = 0; code < 256; ++code) {
    bytes.push_back(static_cast<char>(code));
    expected.push_back(AnsiChar(code));
  }
  EXPECT_EQ(Charset("windows-1252").Decode(bytes), expected);
  EXPECT_EQ(Charset("iso-8859-1").Decode(bytes), expected);
}

// One invalid byte refuses the whole input: "Gr\xC3" gives nullopt and not "Gr". Empty input is
// valid and gives an empty text, which is not the same as nullopt.
TEST(Charsets, DecodeValidRefusesInvalidBytes) {
  EXPECT_EQ(Charset("utf-8").DecodeValid("Gr\xC3\xBC\xC3\x9F"
                                         "e"),
            U"Grüße");
  EXPECT_EQ(Charset("utf-8").DecodeValid(""), U"");
  EXPECT_EQ(Charset("utf-8").DecodeValid("Gr\xC3"), std::nullopt);
  EXPECT_EQ(Charset("shift_jis").DecodeValid("\x96\x7B"), U"本");
  EXPECT_EQ(Charset("shift_jis").DecodeValid("\x96"), std::nullopt);
  EXPECT_EQ(Charset("windows-1252").DecodeValid("\x81\x93"), U"\u0081“");
  EXPECT_EQ(Charset("koi8-r").DecodeValid("\xF0"), U"П");
  EXPECT_EQ(Charset("iso-8859-3").DecodeValid("\xA5"), std::nullopt);    // unassigned there
  EXPECT_EQ(Charset("big5").DecodeValid("\xA4\x40\x80"), std::nullopt);  // read alone as C1
  EXPECT_EQ(Charset("iso-8859-2").DecodeValid("\x80"), U"\u0080");       // its own C1
  // Plain ASCII is refused too when the charset is unknown, although Decode reads such a charset
  // as Windows-1252.
  EXPECT_EQ(Charset("x-no-such-charset").DecodeValid("abc"), std::nullopt);
}

// A long run read a few bytes at a time, so that pieces end inside characters and escape
// sequences, gives what it gives read at once, valid or not.
TEST(Charsets, DecodeValidInPiecesGivesWhatDecodeValidGives) {
  const struct {
    const char* Label;
    std::string Unit;
  } cases[] = {
      {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 "},
      {"shift_jis", "\x93\xFA\x96\x7B a"},
      {"iso-2022-jp", "\x1B$B\x46\x7C\x4B\x5C\x1B(B ab"},
      {"utf-7", "Hi +AOkg4KwA- x"},
      {"gb18030", "\x81\x30\x81\x30\xB0\xA1z"},
      {"utf-16le", std::string("A\0\xE9\0\x3D\xD8\x00\xDE", 8)},
      {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4 "},
  };
  for (const auto& c : cases) {
    std::string run;
    // Copies are joined end to end, so a stateful unit must return to its start state: the
    // iso-2022-jp one switches back with ESC ( B. The shortest unit has 6 bytes and makes a run of
    // 240, longer than the largest piece.
    for (int k = 0; k < 40; ++k) run += c.Unit;
    // valid; a character cut off at the end; a byte that is part of none in the middle
    const std::string runs[] = {
        run, run.substr(0, run.size() - 1),
        run.substr(0, run.size() / 2) + "\xFF\xFF" + run.substr(run.size() / 2)};
    for (const std::string& bytes : runs) {
      for (const size_t piece : {size_t{16}, size_t{17}, size_t{23}, size_t{64}}) {
        SCOPED_TRACE(std::string(c.Label) + " " + std::to_string(bytes.size()) + " " +
                     std::to_string(piece));
        Charset charset(c.Label);
        const std::optional<Text> whole = charset.DecodeValid(bytes);
        // The address tells the intact run from the damaged ones, so the loop must take references
        // and not copies. Damaged runs may still be valid: in koi8-r 0xFF is a letter, and the
        // shift_jis run merely loses its last a.
        if (&bytes == &runs[0]) {
          ASSERT_TRUE(whole.has_value());
        }
        Text pieces;
        const auto take = [&pieces](std::u32string_view chars) { pieces += chars; };
        const std::optional<size_t> count =
            charset.DecodeValidInPieces(bytes, bytes.size(), take, piece);
        ASSERT_EQ(count.has_value(), whole.has_value());
        if (!whole) {
          // Refused input must not reach take at all, not even its valid beginning.
          EXPECT_TRUE(pieces.empty());
          continue;
        }
        EXPECT_EQ(*count, whole->size());
        EXPECT_TRUE(pieces == *whole);
        // (more characters than allowed: none given)
        pieces.clear();
        EXPECT_EQ(charset.DecodeValidInPieces(bytes, whole->size() - 1, take, piece), std::nullopt);
        EXPECT_TRUE(pieces.empty());
        // (and the charset still reads from its start)
        EXPECT_EQ(charset.DecodeValid(bytes), whole);
      }
    }
  }
}

struct StepCase {
  const char* Label;
  std::string Bytes;
  Text Expected;
  // Counts bytes taken, not characters added: the gb18030 row takes 4 bytes and gives one
  // character.
  size_t Length;
  bool Valid;
};

// An invalid start takes one unit: 96 before a blank takes one byte, the lone surrogate of the
// utf-16le row two. What follows the first character has no say, even when it is incomplete, as
// the last C3 after C3 A9. In the windows-1258 row CC is a combining accent, yet the a is given
// without it.
TEST(Charsets, DecodeFirstReadsOneCharacter) {
  const std::vector<StepCase> cases = {
      {"shift_jis", "\x96{x", U"本", 2, true},  // a second byte that is an ASCII character
      {"shift_jis", "\x96", U"–", 1, false},    // cut off by the end
      {"shift_jis", "\x96 x", U"–", 1, false},
      {"gb18030", "\x81\x30\x81\x30\x81", U"\u0080", 4, true},
      {"utf-8", "\xC3\xA9\xC3", U"é", 2, true},
      {"utf-8", "\xC3\x28", U"Ã", 1, false},
      {"big5", "\x88\x62", U"\u00CA\u0304", 2, true},  // one byte pair, two characters
      {"big5", "\x80\x62", U"€", 1, false},
      {"koi8-r", "\xF0\xD2", U"П", 1, true},
      {"windows-1258", "a\xCC", U"a", 1, true},
      {"utf-16le",
       std::string("\0\xD8"
                   "A\0",
                   4),
       Text(U"\0Ø", 2), 2, false},
      {"x-no-such-charset", "\xE9", U"é", 1, false},
  };
  for (const StepCase& c : cases) {
    Charset charset(c.Label);
    // The text starts with a character of its own to show that DecodeFirst appends and does not
    // overwrite.
    Text out = U"<";
    const Charset::Step step = charset.DecodeFirst(c.Bytes, out);
    EXPECT_EQ(out, U"<" + c.Expected) << c.Label;
    EXPECT_EQ(step.Length, c.Length) << c.Label;
    EXPECT_EQ(step.Valid, c.Valid) << c.Label;
  }
}

TEST(Charsets, AMovedCharsetStillDecodes) {
  Charset first("koi8-r");
  Charset second(std::move(first));
  EXPECT_EQ(second.Decode("\xF0"), U"П");
  // first was moved from, so this assignment has to make it usable again.
  first = std::move(second);
  EXPECT_TRUE(first.Known());
  EXPECT_EQ(first.Decode("\xF0"), U"П");
}

}  // namespace
}  // namespace sorvane
