// Text held whole in few bytes: every character comes back as it went in, whatever its code and
// however long the text.
#include "text/heldtext.h"

#include <gtest/gtest.h>

#include <string_view>

#include "testtext.h"

namespace sorvane {
namespace {

TEST(HeldText, GivesBackEveryCharacterInOrder) {
  const Text mixed = Text(U"a\u00E9\u20AC\U0001F600") + char32_t{0x7F} + char32_t{0x80} +
                     char32_t{0x3FFF} + char32_t{0x4000} + char32_t{0xD800} + char32_t{0xFFFFFFFF};
  for (const size_t times : {size_t{1}, size_t{40000}}) {
    const Text text = testing::Repeat(mixed, times);
    HeldText held;
    for (size_t at = 0; at < text.size(); at += 777) {
      held.Append(std::u32string_view(text).substr(at, 777));
    }
    Text room;
    EXPECT_TRUE(held.Whole(room) == text) << times;
    Text pieces;
    held.ForEachPiece([&pieces](std::u32string_view piece) { pieces += piece; });
    EXPECT_TRUE(pieces == text) << times;
    EXPECT_EQ(held.Is(mixed), times == 1);
    held.clear();
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(held.Whole(room).empty());
  }
}

// Runs of tabs, short and long, at the start, the end and across the pieces they came in,
// beside characters past U+FFFF, come back as they went in.
TEST(HeldText, GivesBackRunsOfTabs) {
  Text text = Text(70000, U'x');
  for (const size_t run : {1U, 5U, 6U, 7U, 64U, 1023U, 1024U, 1025U, 5000U}) {
    text += Text(run, Tab) + U"\U0010FFFF" + char32_t{0xFFFFFFFF};
  }
  text += Text(3000, Tab);
  for (const size_t piece : {size_t{1}, size_t{100}, size_t{4096}, text.size()}) {
    HeldText held;
    for (size_t at = 0; at < text.size(); at += piece) {
      held.Append(std::u32string_view(text).substr(at, piece));
    }
    Text room;
    EXPECT_TRUE(held.Whole(room) == text) << piece;
  }
}

}  // namespace
}  // namespace sorvane
