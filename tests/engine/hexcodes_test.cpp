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

}  // namespace
}  // namespace sorvane
