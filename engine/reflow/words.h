// The words a text holds, for the reflow to learn whether a word joined across a line end
// stands elsewhere in the text, whole or with its hyphen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pipeline/pieces.h"
#include "text/charshash.h"
#include "text/letters.h"

namespace sorvane {

// Whether `ch` is a hyphen that joins the words of a compound: "-" or U+2010.
constexpr bool IsHyphen(char32_t ch) {
  return ch == U'-' || ch == U'\u2010';
}

// The words of a text, case ignored, each held as a 64-bit key: its runs of letters, and each
// two of them that one hyphen joins ("well-known", and "of-the" in "state-of-the-art"). Holds at
// most MaxWords; words beyond them are not added, and are then not known to stand in the text.
class WordTable {
 public:
  static constexpr std::size_t MaxWords = std::size_t{1} << 20;

  // The longest word held: two halves of a split word as the reflow looks them up, and a hyphen.
  static constexpr std::size_t LongestWord = 129;

  // A word of at most so many letters "a" to "z" and hyphens is its own key, five bits a
  // character: the words most texts are made of are told apart without hashing.
  static constexpr std::size_t PackedLength = 12;
  static constexpr std::uint64_t HyphenCode = 27;
  // The code of a small letter "a" to "z" in a packed key (1 to 26); 0 for any other character.
  static constexpr std::uint64_t CodeOf(char32_t lower) {
    return lower - U'a' < 26 ? (lower & 0x1F) : 0;
  }

  // The key of a word, in small letters, its hyphen "-": packed where it can be, else the hash of
  // its characters.
  static std::uint64_t HashOf(std::u32string_view word);

  void Add(std::uint64_t hash) {
    if (Full()) return;
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::uint64_t held = Held(hash);
    std::size_t slot = SlotOf(held);
    while (slots_[slot] != 0) {
      if (slots_[slot] == held) return;
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = held;
    ++count_;
  }
  bool Holds(std::uint64_t hash) const;
  bool Full() const { return count_ >= MaxWords; }

 private:
  // A hash as held: 0 marks an empty slot.
  static std::uint64_t Held(std::uint64_t hash) { return hash == 0 ? 1 : hash; }
  // (the multiplication spreads a packed key's letters over the bits read)
  std::size_t SlotOf(std::uint64_t held) const {
    return static_cast<std::size_t>((held * 0x9E3779B97F4A7C15) >> 32) & (slots_.size() - 1);
  }
  void Grow();

  std::vector<std::uint64_t> slots_;  // open addressing, 0 an empty slot; at most half in use
  std::size_t count_ = 0;
};

// Fills a WordTable with the words of a text fed in pieces; hands nothing on.
class WordCollector final : public TextSink {
 public:
  void Put(std::u32string_view piece) override;
  void Finish() override;
  const WordTable& Words() const { return words_; }

 private:
  using WordLetters = std::array<char32_t, WordTable::LongestWord>;

  // Characters looked at at a time on the fast way.
  static constexpr std::ptrdiff_t FastBlock = 32;

  // Takes the block of FastBlock characters at `at` where it holds nothing but ASCII and short
  // words without a hyphen after them; false, and nothing taken, where it does not.
  bool PutPlainBlock(const char32_t* at);
  // Takes the characters from `at` to `end`, any of them.
  void PutSlowly(const char32_t* at, const char32_t* end);
  // The letters of the word under way and of the word before where only their keys were kept.
  void Unpack();
  void BeginWord();
  void EndWord();

  Letters letters_;
  WordTable words_;
  bool inWord_ = false;
  // The word under way and the word before it, in small letters, in the two buffers by turns.
  WordLetters buffers_[2]{};
  std::size_t current_ = 0;   // the buffer of the word under way
  std::size_t length_ = 0;    // its letters so far, as far as they fit
  bool tooLong_ = false;      // it has more letters than a word held
  std::uint64_t packed_ = 0;  // its letters as a packed key, the last PackedLength of them
  bool packs_ = true;         // all its letters are "a" to "z"
  std::size_t before_ = 0;    // the letters of the word before; 0 where none is held
  std::uint64_t beforePacked_ = 0;
  bool beforePacks_ = false;
  // Whether one hyphen followed the word before: the next word makes a compound with it.
  bool hyphenAfterWord_ = false;
  bool compound_ = false;
  WordLetters joined_{};
};

}  // namespace sorvane
