// The character model and the byte decoding.
#include "text/text.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Text, AnsiCodesMapToWindows1252) {
  EXPECT_EQ(AnsiChar(65), U'A');
  EXPECT_EQ(AnsiChar(128), U'\u20AC');
  EXPECT_EQ(AnsiChar(141), U'\u008D');
  EXPECT_EQ(AnsiChar(157), U'\u009D');
  EXPECT_EQ(AnsiChar(160), U'\u00A0');
  EXPECT_EQ(AnsiChar(183), U'\u00B7');
  EXPECT_EQ(AnsiChar(233), U'\u00E9');
  EXPECT_EQ(AnsiCode(U'\u20AC'), 128);
  EXPECT_EQ(AnsiCode(U'\u00DE'), 222);
  EXPECT_EQ(AnsiCode(U'\u03A9'), -1);
}

TEST(Text, EveryAnsiCodeRoundTrips) {
  for (int code = 0; code < 256; ++code) EXPECT_EQ(AnsiCode(AnsiChar(code)), code) << code;
}

TEST(Text, ValidUtf8IsDecodedAsUtf8) {
  EXPECT_EQ(DecodeBytes("caf\xC3\xA9"), U"café");
  EXPECT_EQ(DecodeBytes("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x80\x94 \xE2\x9C\x93"),
            U"Ωμέγα — ✓");
  EXPECT_EQ(DecodeBytes("\xF0\x9F\x98\x80"), U"\U0001F600");
}

TEST(Text, ByteOrderMarkIsDropped) {
  EXPECT_EQ(DecodeBytes("\xEF\xBB\xBFhi"), U"hi");
  EXPECT_EQ(DecodeBytes("\xEF\xBB\xBF"
                        "caf\xE9"),
            U"café");
  EXPECT_EQ(DecodeBytes("\xEF\xBB\xBF"), U"");
}

// Each byte outside a well-formed sequence is its own Windows-1252 character; the sequences
// around it are still UTF-8.
TEST(Text, EachStrayByteIsReadAsWindows1252) {
  EXPECT_EQ(DecodeBytes("M\xC3\xBCller \xFC"), U"Müller ü");
  EXPECT_EQ(DecodeBytes("\xE2\x82\xAC\x80\xE2\x82\xAC"), U"€€€");
  EXPECT_EQ(DecodeBytes("\xC3\xC3\xA9"), U"Ãé");  // a lead byte without its continuation
  EXPECT_EQ(DecodeBytes("\xA9\xC3\xA9"), U"©é");  // a continuation byte without its lead
}

TEST(Text, InvalidUtf8IsDecodedAsWindows1252) {
  EXPECT_EQ(DecodeBytes("caf\xE9"), U"café");
  EXPECT_EQ(DecodeBytes("\x80\x93"), U"€“");
  EXPECT_EQ(DecodeBytes("\xC0\xAF"), U"À¯");            // overlong form
  EXPECT_EQ(DecodeBytes("\xE0\x83\xA9"), U"àƒ©");       // overlong three-byte form
  EXPECT_EQ(DecodeBytes("\xF0\x80\x80\xAF"), U"ð€€¯");  // overlong four-byte form
  EXPECT_EQ(DecodeBytes("\xED\xA0\x80"), U"í\u00A0€");  // encoded surrogate
  EXPECT_EQ(DecodeBytes("\xF5\x80\x80\x80"), U"õ€€€");  // a lead beyond U+10FFFF
  EXPECT_EQ(DecodeBytes("\xE2\x82"), U"â‚");            // cut short
}

TEST(Text, NulBytesAreCharacters) {
  EXPECT_EQ(DecodeBytes(std::string_view("a\0b", 3)), Text(U"a\0b", 3));
}

TEST(Text, EncodingRoundTripsValidUtf8) {
  const std::string bytes = "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80";
  EXPECT_EQ(EncodeUtf8(DecodeBytes(bytes)), bytes);
  EXPECT_EQ(EncodeUtf8(Text(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(Text, PlatformLineBreaks) {
  EXPECT_EQ(CrLfToLf(U"a\r\nb\rc\n"), U"a\nb\rc\n");
  EXPECT_EQ(LfToCrLf(U"a\nb\r\nc\r"), U"a\r\nb\r\nc\r");
  EXPECT_EQ(LfToCrLf(U"\n\n"), U"\r\n\r\n");
}

}  // namespace
}  // namespace sorvane
