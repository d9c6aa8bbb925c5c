// The text helpers that work a block of characters at a time: UTF-8 encoding, whose runs of
// plain ASCII are taken a block at a time and every other character one by one (each must come
// out as it does on its own, a CR LF pair as one LF, wherever it falls against the blocks), and
// the search for a character.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sametext.h"
#include "text/text.h"

namespace sorvane {
namespace {

// Each character encoded on its own, joined: the encoding the blocks must agree with.
std::string OneByOne(const Text& text) {
  std::string bytes;
  for (const char32_t ch : text) bytes += EncodeUtf8(Text(1, ch));
  return bytes;
}

TEST(Encode, LongTextsAgreeWithCharacterByCharacter) {
  const Text pieces[] = {U"a",
                         U"plain words ",
                         U"\r\n",
                         U"\r",
                         U"\n",
                         U"\u00e9",
                         U"\u20ac",
                         U"\U0001F600",
                         Text(1, char32_t{0xD800}),
                         Text(1, char32_t{0x7F}),
                         Text(1, char32_t{0x80}),
                         Text(1, char32_t{0x110000})};
  std::uint32_t state = 12345;
  for (int round = 0; round < 200; ++round) {
    Text text;
    const int count = 1 + round % 40;
    for (int i = 0; i < count; ++i) {
      state = state * 1103515245u + 12345u;
      const Text& piece = pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
      // Plain runs of every length put the special characters at every place of a block.
      text += Text((state >> 8) % 37, U'x') + piece;
    }
    ASSERT_PRED_FORMAT2(testing::SameText, EncodeUtf8(text), OneByOne(text)) << "round " << round;
    ASSERT_PRED_FORMAT2(testing::SameText, EncodeUtf8WithLfBreaks(text), OneByOne(CrLfToLf(text)))
        << "round " << round;
  }
}

// Also among characters that hold the bytes of a line feed in other places than it does.
TEST(FindCharacter, FindsWhatFindFindsFromEveryPosition) {
  for (const char32_t filler : {U'a', U'\u0A0A', U'\u010A', U'\U000A0A0A'}) {
    for (size_t length = 0; length <= 40; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        Text text(length, filler);
        if (at < length) text[at] = Lf;
        if (length > 20) text[length - 1] = Lf;  // a second one behind it
        for (size_t from = 0; from <= length + 1; ++from) {
          ASSERT_EQ(FindCharacter(text, Lf, from), text.find(Lf, from))
              << "length " << length << " at " << at << " from " << from;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorvane
