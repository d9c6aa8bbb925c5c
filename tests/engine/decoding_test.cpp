// Decoding a file's bytes: byte-order marks, a forced charset, the charset a page declares, and
// UTF-8 with a Windows-1252 character for every stray byte.
#include "bytes/decoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sametext.h"
#include "testbytepieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::FirstDifferingByteCut;
using testing::Repeat;

// One input with the text it must decode to. UnknownCharset is the declared label that should be
// reported as unknown; rows that leave it out require that none is reported.
struct DecodeRow {
  const char* Name;
  std::string Bytes;
  ByteDecoding Decoding;
  Text Expected;
  std::string UnknownCharset = {};
};

// Each row decoded whole, and fed to the decoder in pieces cut at every place.
void Check(const std::vector<DecodeRow>& rows) {
  for (const DecodeRow& row : rows) {
    const DecodedBytes decoded = DecodeFileBytes(row.Bytes, row.Decoding);
    EXPECT_PRED_FORMAT2(testing::SameText, decoded.Content, row.Expected) << row.Name;
    EXPECT_EQ(decoded.UnknownCharset, row.UnknownCharset) << row.Name;
    // The choice is made once, from all the bytes, and shared by the decoders built below. The
    // cuts therefore test how characters are carried from piece to piece, not how a charset is
    // detected in pieces.
    const DecodingChoice choice = ChooseDecoding(row.Bytes, row.Decoding);
    // Builds a new decoder on every call, so no state is left over from an earlier cut. It holds
    // the choice by reference, which works because the choice outlives the check below.
    const auto decoder = [&choice](TextSink& out) {
      return std::make_unique<ByteDecoderPass>(choice, out);
    };
    // npos means that no cut changed the result; any other value is the first place where cutting
    // did.
    EXPECT_EQ(FirstDifferingByteCut(decoder, row.Bytes), std::string_view::npos) << row.Name;
  }
}

const ByteDecoding Plain;
// No forced label, but read as a page, so a charset declared in a meta tag counts.
const ByteDecoding Page{{}, true};

ByteDecoding Forced(const char* label, bool html = false) {
  return {label, html};
}

// "Łódź ✓" in UTF-16 and UTF-32, and the bytes that stand for "Łódź" in ISO-8859-2.
const std::string Utf16Le("\x41\x01\xF3\x00\x64\x00\x7A\x01\x20\x00\x13\x27", 12);
// The length is passed because the bytes include NULs: built from the pointer alone, this string
// would end after its first two bytes. Six characters of two bytes make 12.
const std::string Utf16Be("\x01\x41\x00\xF3\x00\x64\x01\x7A\x00\x20\x27\x13", 12);
// Six characters of four bytes make 24; the length has to be given here too, because of the NULs.
const std::string Utf32Le("\x41\x01\0\0\xF3\0\0\0\x64\0\0\0\x7A\x01\0\0\x20\0\0\0\x13\x27\0\0", 24);
const std::string Utf32Be("\0\0\x01\x41\0\0\0\xF3\0\0\0\x64\0\0\x01\x7A\0\0\0\x20\0\0\x27\x13", 24);
// Read as Windows-1252 the same four bytes are "£ód¼", so a row's expected text tells whether
// ISO-8859-2 was applied or passed over.
const std::string Latin2Lodz = "\xA3\xF3\x64\xBC";
const std::string Koi8Privet = "\xF0\xD2\xC9\xD7\xC5\xD4";
// "日本①～": ① and the full-width tilde as Windows-31J has them.
const std::string ShiftJis = "\x93\xFA\x96\x7B\x87\x40\x81\x60";
// "한국어 똠": 똠 from Windows-949's extension of EUC-KR.
const std::string EucKr = "\xC7\xD1\xB1\xB9\xBE\xEE\x20\x8C\x63";

// The mark comes as a view with its own length, so the NULs in the UTF-32 marks are kept.
std::string WithMark(std::string_view mark, const std::string& bytes) {
  return std::string(mark) + bytes;
}

TEST(Decoding, ByteOrderMarkDecides) {
  const std::string_view utf8Mark("\xEF\xBB\xBF", 3);
  const std::string_view utf16LeMark("\xFF\xFE", 2);
  const std::string_view utf16BeMark("\xFE\xFF", 2);
  // Begins with the two bytes of the UTF-16LE mark, so the longer mark has to be tried first.
  // Otherwise the UTF-32 text would be read as UTF-16 with a NUL after every character.
  const std::string_view utf32LeMark("\xFF\xFE\0\0", 4);
  const std::string_view utf32BeMark("\0\0\xFE\xFF", 4);
  // Declares a charset that the UTF-8 mark must override: C5 81 has to come out as the one
  // character Ł, not as two characters of ISO-8859-2.
  const std::string latin2Page = "<meta charset=iso-8859-2>";
  Check({
      {"Utf8", WithMark(utf8Mark, "\xC5\x81\xC3\xB3\x64\xC5\xBA"), Plain, U"Łódź"},
      {"Utf8WithStrayByte", WithMark(utf8Mark, "caf\xE9 \xC3\xBC"), Plain, U"café ü"},
      {"Utf16Le", WithMark(utf16LeMark, Utf16Le), Plain, U"Łódź ✓"},
      {"Utf16Be", WithMark(utf16BeMark, Utf16Be), Plain, U"Łódź ✓"},
      {"Utf32LeBeforeUtf16Le", WithMark(utf32LeMark, Utf32Le), Plain, U"Łódź ✓"},
      {"Utf32Be", WithMark(utf32BeMark, Utf32Be), Plain, U"Łódź ✓"},
      {"OnlyTheMark", std::string(utf16LeMark), Plain, U""},
      {"MarkOverForcedCharset", WithMark(utf16LeMark, Utf16Le), Forced("koi8-r"), U"Łódź ✓"},
      {"MarkOverDeclaredCharset", WithMark(utf8Mark, latin2Page + "\xC5\x81"), Page,
       U"<meta charset=iso-8859-2>Ł"},
      // An unpaired surrogate and a last odd byte: their bytes as Windows-1252 characters.
      {"Utf16InvalidUnits",
       WithMark(utf16LeMark, std::string("\x00\xD8"
                                         "A\0"
                                         "\x93",
                                         5)),
       Plain, Text{AnsiChar(0), U'Ø', U'A', U'“'}},
  });
}

// Labels match in either case, and some stand for a wider charset: ISO-8859-1 gives curly quotes
// for 93 and 94. In the shift_jis row 93 FA is one character, while the last 93 has no second byte
// and falls back to Windows-1252. A forced label that is unknown leads to the usual UTF-8 reading
// and is not reported.
TEST(Decoding, ForcedCharset) {
  Check({
      {"Koi8R", Koi8Privet, Forced("KOI8-R"), U"Привет"},
      {"Latin1IsWindows1252", "\x93q\x94 caf\xE9", Forced("ISO-8859-1"), U"“q” café"},
      {"ShiftJisIsWindows31J", ShiftJis, Forced("Shift_JIS"), U"日本①～"},
      {"Utf16WithoutMark", Utf16Le, Forced("utf-16le"), U"Łódź ✓"},
      {"OverDeclaredCharset", "<meta charset=iso-8859-2>" + Koi8Privet, Forced("koi8-r", true),
       U"<meta charset=iso-8859-2>Привет"},
      {"InvalidBytesAsWindows1252", "\x93\xFA\x93", Forced("shift_jis"), U"日“"},
      {"UnknownCountsAsNone", "caf\xC3\xA9", Forced("x-no-such"), U"café"},
  });
}

// A page "<meta ...>" followed by `body`, decoded as a page.
DecodeRow Declared(const char* name, const std::string& meta, const std::string& body,
                   const Text& expectedBody, std::string unknown = {}) {
  // The tag is plain ASCII, so it is expected back unchanged in front of the body, whichever
  // charset is chosen.
  return {name, meta + body, Page, DecodeUtf8(meta) + expectedBody, std::move(unknown)};
}

// Within a tag the charset attribute beats content, and the first of two equal attributes counts.
// Across tags the first known label decides, so an unknown one before it is passed over and not
// reported. In the euc-kr row C7 D1 is 한, but C7 before a space completes no pair and becomes Ç.
TEST(Decoding, DeclaredCharset) {
  Check({
      Declared("MetaCharset", "<meta charset=\"iso-8859-2\">", Latin2Lodz, U"Łódź"),
      Declared("HttpEquivInCapitals",
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=KOI8-R\">",
               Koi8Privet, U"Привет"),
      Declared("ContentFirstUnquotedPragma",
               "<meta content='text/html;charset=Shift_JIS' http-equiv=content-type>", ShiftJis,
               U"日本①～"),
      Declared("UnquotedEucKrIsWindows949", "<meta charset=EUC-KR>", EucKr, U"한국어 똠"),
      Declared("Latin1IsWindows1252", "<meta charset='ISO-8859-1'>", "\x93q\x94", U"“q”"),
      Declared("QuotedCharsetInContent",
               "<meta http-equiv=content-type content=\"text/html; charset='koi8-r'\">", Koi8Privet,
               U"Привет"),
      Declared("CharsetAttributeOverContent",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\" "
               "charset=\"iso-8859-2\">",
               Latin2Lodz, U"Łódź"),
      Declared("RepeatedAttributeTheFirstCounts", "<meta charset=koi8-r charset=iso-8859-2>",
               Koi8Privet, U"Привет"),
      Declared("AfterTheShortestComment", "<!--><meta charset=koi8-r>", Koi8Privet, U"Привет"),
      Declared("FirstKnownDecides", "<meta charset=koi8-r><meta charset=iso-8859-2>", Koi8Privet,
               U"Привет"),
      Declared("KnownAfterUnknown", "<meta charset=x-no-such><meta charset=\"koi8-r\">", Koi8Privet,
               U"Привет"),
      Declared("InvalidBytesAsWindows1252", "<meta charset=euc-kr>", "\xC7\xD1\xC7 ", U"한Ç "),
      Declared("SelfClosing", "<meta charset=\"koi8-r\"/>", Koi8Privet, U"Привет"),
  });
}

// In these rows the body is read as UTF-8 with Windows-1252 for stray bytes. An unknown label is
// reported without the blanks around it, and the first one is named if there are several. A
// declared UTF-16 or UTF-32 is not reported: the tag was readable as single bytes, so the page
// cannot be in either.
TEST(Decoding, DeclarationsThatDoNotCount) {
  Check({
      Declared("Unknown", "<meta charset=\" x-no-such \">", Latin2Lodz, U"£ód¼", "x-no-such"),
      Declared("FirstUnknownIsNamed", "<meta charset=x-one><meta charset=x-two>", "", U"", "x-one"),
      Declared("UserDefinedIsUnknown", "<meta charset=x-user-defined>", "\xC3\xBC", U"ü",
               "x-user-defined"),
      Declared("NoDecoderIsUnknown", "<meta charset=hz-gb-2312>", "", U"", "hz-gb-2312"),
      Declared("Utf16IsReadAsUtf8", "<meta charset=utf-16>", "\xC5\x81\xC3\xB3", U"Łó"),
      Declared("Utf32IsReadAsUtf8", "<meta charset=UTF-32LE>", "\xC5\x81", U"Ł"),
      Declared("ContentWithoutPragma", "<meta content=\"text/html; charset=koi8-r\">", Latin2Lodz,
               U"£ód¼"),
      Declared("EmptyCharset", "<meta charset=\"\">", Latin2Lodz, U"£ód¼"),
      Declared("InAComment", "<!-- <meta charset=koi8-r> -->", Latin2Lodz, U"£ód¼"),
      Declared("InAnAttributeValue", "<a title='<meta charset=koi8-r>'>", Latin2Lodz, U"£ód¼"),
      Declared("NotAMetaTag", "<metadata charset=koi8-r>", Latin2Lodz, U"£ód¼"),
      {"TxtModeReadsNoDeclaration", "<meta charset=iso-8859-2>" + Latin2Lodz, Plain,
       U"<meta charset=iso-8859-2>£ód¼"},
  });
}

TEST(Decoding, OnlyTheFirst1024BytesCount) {
  const std::string meta = "<meta charset=iso-8859-2>";
  // The tag's ">" is byte 1024 and the last one looked at; one byte later it is not seen.
  const std::string fits = Repeat(std::string(" "), 1024 - meta.size()) + meta;
  // One more space moves the ">" to byte 1025, so the tag is incomplete within the part that is
  // searched. The last row puts 200 lines of 9 bytes, 1800 in all, before the tag.
  const std::string cutOff = " " + fits;
  Check({
      {"TagEndsAtByte1024", fits + Latin2Lodz, Page, DecodeUtf8(fits) + U"Łódź"},
      {"TagCutOffByByte1024", cutOff + Latin2Lodz, Page, DecodeUtf8(cutOff) + U"£ód¼"},
      {"DeclarationLater", Repeat(std::string("<p>x</p>\n"), 200) + meta + Latin2Lodz, Page,
       DecodeUtf8(Repeat(std::string("<p>x</p>\n"), 200) + meta) + U"£ód¼"},
  });
}

TEST(Decoding, Utf8WithStrayBytes) {
  // E2 82 AC is the euro sign, but E2 82 at the end lacks its third byte, so both bytes are shown
  // singly as â and ‚. A stray byte does not change how the valid sequences around it are read.
  Check({
      {"OneStrayByte", "M\xC3\xBCller, \xFC", Plain, U"Müller, ü"},
      {"Windows1252AsBefore", "caf\xE9 \x80 \x93q\x94", Plain, U"café € “q”"},
      {"CutShortAtTheEnd", "\xE2\x82\xAC \xE2\x82", Plain, U"€ â‚"},
      {"PageWithoutDeclaration", "<p>\xC3\xBC\xFC", Page, U"<p>üü"},
  });
}

// Characters, shift states and invalid bytes where a piece may end inside them; every cut is
// tried by Check.
TEST(Decoding, CharactersCutBetweenPieces) {
  const std::string_view utf16LeMark("\xFF\xFE", 2);
  const std::string_view utf16BeMark("\xFE\xFF", 2);
  // The decoder has to keep an unfinished character, and in ISO-2022-JP also the shift state, from
  // one piece to the next: after ESC $ B the bytes 46 7C are 日, not "F|". At the end of the input
  // whatever is still unfinished must come out too, as the high surrogate D8 3D does in the form
  // "Ø=".
  Check({
      {"Utf8FourBytes", "a\xF0\x9F\x98\x80z", Plain, U"a\U0001F600z"},
      {"Utf8CutShortAtTheEnd", "a\xF0\x9F\x98", Plain, U"a\u00F0\u0178\u02DC"},
      // bytes that lead no sequence, and a lead whose sequence would lie beyond U+10FFFF
      {"Utf8LeadsOfNoSequence", "a\xC0\xAF\xF5\x80\x80\x80\xF4\x90\x80\x80z", Plain,
       U"a\u00C0\u00AF\u00F5\u20AC\u20AC\u20AC\u00F4\u0090\u20AC\u20ACz"},
      {"Utf16LeSurrogatePair",
       WithMark(utf16LeMark, std::string("\x3D\xD8\x00\xDE"
                                         "A\0",
                                         6)),
       Plain, U"\U0001F600A"},
      {"Utf16BeHighSurrogateAtTheEnd", WithMark(utf16BeMark, "\xD8\x3D"), Plain, U"\u00D8="},
      {"EucJpTwoAndThreeBytes", "\xC6\xFC\x8F\xB0\xA1", Forced("euc-jp"), U"日丂"},
      {"Iso2022JpShiftStates", "a\x1B$B\x46\x7C\x4B\x5C\x1B(Bz", Forced("iso-2022-jp"), U"a日本z"},
      {"Gb18030FourBytes", "\x81\x30\x81\x30z", Forced("gb18030"), U"\u0080z"},
      // the vowel sign, written before its consonant, is held back until the consonant
      {"TsciiVowelSignHeldBack", "a\xA6\xB8", Forced("TSCII"), U"a\u0B95\u0BC6"},
      {"Big5OnePairTwoCharacters", "\x88\x62z", Forced("big5"), U"\u00CA\u0304z"},
  });
}

}  // namespace
}  // namespace sorvane
