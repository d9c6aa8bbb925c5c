// The words a text holds, as the reflow asks about them: whole words and the compounds one hyphen
// makes, short and long, in any script, wherever the text is cut into pieces.
#include "reflow/words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "testtext.h"
#include "text/text.h"

namespace sorvane {
namespace {

WordTable Collected(std::u32string_view text, std::size_t pieceLength) {
  WordCollector collector;
  for (std::size_t at = 0; at < text.size(); at += pieceLength) {
    collector.Put(text.substr(at, pieceLength));
  }
  collector.Finish();
  return collector.Words();
}

bool Holds(const WordTable& words, std::u32string_view word) {
  return words.Holds(WordTable::HashOf(word));
}

TEST(Words, HoldsTheWordsAndCompoundsOfTheText) {
  const Text longest = testing::Repeat(U"ab", 64) + U"c";  // 129 letters
  const Text sample =
      U"The well-known STATE-of-the-art; \u212Aelvin \u00DCberschrift, "
      U"supercalifragilistic-expialidocious abcdefghijkl-m x-y pre--post "
      U"en\u2010dash tail- end extraordinarily and some more words " +
      longest + U" " + longest + U"d " + U"half-" + longest + U" q";
  struct Row {
    Text word;
    bool held;
  } rows[] = {
      {U"the", true},
      {U"well-known", true},
      {U"known", true},
      {U"wellknown", false},
      {U"state-of", true},
      {U"of-the", true},
      {U"the-art", true},
      {U"state-of-the", false},  // (two words at a time)
      {U"art-kelvin", false},
      {U"kelvin", true},  // (the Kelvin sign is a capital K)
      {U"\u00FCberschrift", true},
      {U"supercalifragilistic", true},
      {U"supercalifragilistic-expialidocious", true},
      {U"abcdefghijkl", true},
      {U"abcdefghijkl-m", true},
      {U"m", true},
      {U"x-y", true},
      {U"pre-post", false},  // (two hyphens)
      {U"en-dash", true},    // (U+2010 as "-")
      {U"tail-end", false},  // (a blank after the hyphen)
      {longest, true},
      {longest + U"d", false},
      {U"half-" + longest, false},  // (longer than a word held)
      {U"q", true},
      {U"thewell", false},
      {U"extraordinarily", true},
  };
  // Shifted by every number of blanks up to a block of the fast way and more, each word comes
  // at every place of a block; fed whole, a character at a time and in pieces of seven.
  for (std::size_t shift = 0; shift <= 40; ++shift) {
    const Text text = Text(shift, U' ') + sample;
    for (const std::size_t pieceLength : {text.size(), std::size_t{1}, std::size_t{7}}) {
      const WordTable words = Collected(text, pieceLength);
      for (const Row& row : rows) {
        EXPECT_EQ(Holds(words, row.word), row.held)
            << EncodeUtf8(row.word) << " shifted by " << shift << " in pieces of " << pieceLength;
      }
    }
  }
}

}  // namespace
}  // namespace sorvane
