// The words a text holds, for the reflow to learn whether a word joined across a line end
// stands elsewhere in the text, whole or with its hyphen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pipeline/pieces.h"
#include "text/letters.h"

namespace sorvane {

// Whether `ch` is a hyphen that joins the words of a compound: "-" or U+2010.
constexpr bool IsHyphen(char32_t ch) {
  return ch == U'-' || ch == U'\u2010';
}

// The words of a text, case ignored, each held as a 64-bit hash: its runs of letters, and each
// two of them that one hyphen joins ("well-known", and "of-the" in "state-of-the-art"). Holds at
// most MaxWords; words beyond them are not added, and are then not known to stand in the text.
class WordTable {
 public:
  static constexpr std::size_t MaxWords = std::size_t{1} << 20;

  // A hash of words under way: letters (lower-cased) and hyphens fed one at a time.
  class Hash {
   public:
    void Add(char32_t ch) {
      value_ = (value_ ^ static_cast<std::uint64_t>(IsHyphen(ch) ? U'-' : ch)) * Prime;
    }
    std::uint64_t Value() const { return value_; }

   private:
    static constexpr std::uint64_t Prime = 0x100000001b3;
    std::uint64_t value_ = 0xcbf29ce484222325;
  };

  void Add(Hash word);
  bool Holds(Hash word) const;
  bool Full() const { return count_ >= MaxWords; }

 private:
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
  void EndWord();

  Letters letters_;
  WordTable words_;
  bool inWord_ = false;
  WordTable::Hash word_;
  // The word before and one hyphen after it, with the word under way: a compound.
  bool inCompound_ = false;
  WordTable::Hash compound_;
  // A word has just ended and one hyphen followed it: the next letter begins a compound.
  bool hyphenAfterWord_ = false;
  WordTable::Hash beforeHyphen_;
};

}  // namespace sorvane
