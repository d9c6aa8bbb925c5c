// Hex code decoding: the worked examples of hexcodes.txt, and long texts that a decoder which
// searched the text again after every change would never finish.
#include "hexcodes.h"

#include <gtest/gtest.h>

#include "casefile.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Repeat;

const bool registered = [] {
  testing::RegisterCases("HexCodeCases", "hexcodes.txt", [](const Case& c) {
    Text text = c.Input;
    if (c.Setting("Variant") == U"HTML") {
      DecodeHexCodesHtml(text);
    } else {
      DecodeHexCodesTxt(text, c.Setting("Prestring", U">"));
    }
    return text;
  });
  return true;
}();

constexpr size_t ManyLines = 100000;

TEST(HexCodes, ManySoftBreaksInARowJoinEverything) {
  Text text = U"a" + Repeat(U"=\r\n", ManyLines) + U"b";
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, U"ab");
}

TEST(HexCodes, ManySoftBreaksInLfTextJoinEverything) {
  Text text = U"a" + Repeat(U"=\n", ManyLines) + U"b";
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, U"ab");
}

TEST(HexCodes, ManyQuotedSoftBreaksKeepEveryBreak) {
  Text text = Repeat(U"> x=\r\n", ManyLines);
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, Repeat(U"> x\r\n", ManyLines - 1) + U"> x");
}

TEST(HexCodes, ManyCodesDecodeInBothVariants) {
  Text txt = Repeat(U"=E9", ManyLines);
  Text html = txt;
  DecodeHexCodesTxt(txt, U">");
  DecodeHexCodesHtml(html);
  EXPECT_EQ(txt, Text(ManyLines, U'é'));
  EXPECT_EQ(html, Text(ManyLines, U'é'));
}

TEST(HexCodes, ManyUtf8SequencesAcrossSoftBreaksDecode) {
  Text text = Repeat(U"=C3=\r\n=A9", ManyLines);
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, Text(ManyLines, U'é'));
}

TEST(HexCodes, ManyAdjacentEncodedWordsDecodeAsOneGroup) {
  Text text = Repeat(U"=?UTF-8?Q?=C3?= =?UTF-8?Q?=A9?=\r\n ", ManyLines);
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, Text(ManyLines, U'é') + U"\r\n ");
}

TEST(HexCodes, ManyMalformedWordsOnOneLineStayAsTheyAre) {
  const Text text = Repeat(U"=?a?Q?=?", ManyLines) + U"=\r\nx";
  Text txt = text;
  DecodeHexCodesTxt(txt, U">");
  EXPECT_EQ(txt, text);
}

TEST(HexCodes, ManyCodesInAPartsCharsetDecode) {
  const Text header = U"Content-Type: text/plain; charset=koi8-r\r\n";
  Text text = header + Repeat(U"=F0=D2=C9=D7=C5=D4, {x} =\r\n", ManyLines / 10);
  DecodeHexCodesTxt(text, U">");
  EXPECT_EQ(text, header + Repeat(U"Привет, {x} ", ManyLines / 10));
}

TEST(HexCodes, ManyContentTypeLinesEachTakeEffect) {
  Text text = Repeat(
      U"Content-Type: text/plain; charset=koi8-r\r\n=F0\r\n"
      U"Content-Type: text/plain\r\n=F0\r\n",
      ManyLines / 10);
  DecodeHexCodesHtml(text);
  EXPECT_EQ(text, Repeat(U"Content-Type: text/plain; charset=koi8-r\r\nП\r\n"
                         U"Content-Type: text/plain\r\nð\r\n",
                         ManyLines / 10));
}

}  // namespace
}  // namespace sorvane
