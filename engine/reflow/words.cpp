// The words a text holds.
#include "reflow/words.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {
namespace {

// A power of two, and Grow only doubles it: the probing wraps round with the mask size - 1, which
// works for no other size.
constexpr std::size_t FirstSlots = 4096;

}  // namespace

// A short word whose characters all have a code becomes its own key, five bits to a character; any
// other word is hashed from its characters. WordCollector must choose and pack in the same way, or
// Holds would miss words that were added.
std::uint64_t WordTable::HashOf(std::u32string_view word) {
  if (word.size() <= PackedLength) {
    std::uint64_t key = 0;
    std::size_t k = 0;
    for (; k < word.size(); ++k) {
      const std::uint64_t code = word[k] == U'-' ? HyphenCode : CodeOf(word[k]);
      if (code == 0) break;
      key = key << 5 | code;
    }
    if (k == word.size()) return key;
  }
  return CharsHash(word);
}

void WordTable::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? FirstSlots : 2 * old.size(), 0);
  for (const std::uint64_t held : old) {
    if (held == 0) continue;
    // The values are placed anew instead of copied, since the probing now wraps at the new size.
    std::size_t slot = SlotOf(held);
    while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = held;
  }
}

bool WordTable::Holds(std::uint64_t word) const {
  if (slots_.empty()) return false;
  const std::uint64_t held = Held(word);
  // The search goes on from the word's slot to the first empty one. The table must therefore keep
  // an empty slot, or looking for a word it lacks would never end.
  for (std::size_t slot = SlotOf(held); slots_[slot] != 0;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == held) return true;
  }
  return false;
}

void WordCollector::BeginWord() {
  inWord_ = true;
  length_ = 0;
  packed_ = 0;
  packs_ = true;
  compound_ = hyphenAfterWord_;
  hyphenAfterWord_ = false;
}

void WordCollector::EndWord() {
  inWord_ = false;
  // A word that is too long is not added, and with no word before, the next word forms no compound
  // with it.
  if (tooLong_) {
    tooLong_ = false;
    compound_ = false;
    before_ = 0;
    return;
  }
  const std::u32string_view word(buffers_[current_].data(), length_);
  const bool packs = packs_ && length_ <= WordTable::PackedLength;
  words_.Add(packs ? packed_ : CharsHash(word));
  if (compound_ && before_ > 0 && before_ + 1 + length_ <= WordTable::PackedLength && packs &&
      beforePacks_) {
    // The key HashOf gives for the whole compound: the word before, the hyphen, then room for this
    // word's letters, five bits each.
    words_.Add(((beforePacked_ << 5 | WordTable::HyphenCode) << (5 * length_)) | packed_);
  } else if (compound_ && before_ > 0 && before_ + 1 + length_ <= WordTable::LongestWord) {
    const WordLetters& before = buffers_[1 - current_];
    std::copy_n(before.begin(), before_, joined_.begin());
    joined_[before_] = U'-';
    std::copy(word.begin(), word.end(), joined_.begin() + static_cast<std::ptrdiff_t>(before_ + 1));
    words_.Add(CharsHash(std::u32string_view(joined_.data(), before_ + 1 + length_)));
  }
  compound_ = false;
  // Only this word is kept as the one before, so "a-b-c" adds "a-b" and "b-c" but not the whole.
  // Swapping the buffers keeps its letters while the next word is written.
  before_ = length_;
  beforePacked_ = packed_;
  beforePacks_ = packs;
  current_ = 1 - current_;
}

void WordCollector::Put(std::u32string_view piece) {
  const char32_t* at = piece.data();
  const char32_t* const end = at + piece.size();
  while (end - at >= FastBlock) {
    if (!PutPlainBlock(at)) {
      // The fast path leaves the letters only in the keys, while the slow path and EndWord may
      // read them from the buffers, so they are written out first.
      Unpack();
      PutSlowly(at, at + FastBlock);
    }
    at += FastBlock;
  }
  Unpack();
  PutSlowly(at, end);
}

// False is returned before any member changes or any word is added, so Put can feed the same block
// to PutSlowly.
bool WordCollector::PutPlainBlock(const char32_t* at) {
  // A block of ASCII characters without hyphens whose words are short: its words are found
  // without a branch on their lengths, which no processor foresees. A packed key is 0 only
  // between words, and its length in bits tells its letters.
  if (hyphenAfterWord_ || compound_ || tooLong_ ||
      (inWord_ && (!packs_ || length_ > WordTable::PackedLength))) {
    return false;
  }
  unsigned unusual = 0;
  for (std::ptrdiff_t k = 0; k < FastBlock; ++k) {
    unusual |= static_cast<unsigned>(at[k] >= 128) | static_cast<unsigned>(at[k] == U'-');
  }
  if (unusual != 0) return false;
  std::uint64_t keys[FastBlock];
  std::size_t ended = 0;
  std::uint64_t packed = inWord_ ? packed_ : 0;
  std::uint64_t full = 0;  // a word has PackedLength letters and another comes
  for (std::ptrdiff_t k = 0; k < FastBlock; ++k) {
    const char32_t lower = at[k] | 0x20;
    // The subtraction is unsigned: a character below "a" wraps to a huge number, so one comparison
    // tests both ends of the range.
    const bool letter = lower - U'a' < 26;
    // Written on every turn, but `ended` moves on only when a word ends; otherwise the next turn
    // overwrites it.
    keys[ended] = packed;
    ended += static_cast<std::size_t>(!letter && packed != 0);
    const std::uint64_t keep = 0 - static_cast<std::uint64_t>(letter);
    full |= (packed >> (5 * (WordTable::PackedLength - 1))) & keep;
    // `keep` is all ones for a letter and 0 for anything else, which empties the key. "ab " gives
    // 1, then 1 * 32 + 2 = 34, then 0, with 34 left in `keys`.
    packed = ((packed << 5) | (lower & 0x1F)) & keep;
  }
  if (full != 0) return false;
  for (std::size_t word = 0; word < ended; ++word) words_.Add(keys[word]);
  const auto lengthOf = [](std::uint64_t key) {
    // The first letter's code fills one to five bits, hence the rounding up: 34 has 6 bits, and (6
    // + 4) / 5 = 2 letters. Key 0 gives length 0.
    return (static_cast<std::size_t>(std::bit_width(key)) + 4) / 5;
  };
  if (ended > 0) {
    before_ = lengthOf(keys[ended - 1]);
    beforePacked_ = keys[ended - 1];
    beforePacks_ = true;  // (its letters are unpacked where they are needed)
  }
  inWord_ = packed != 0;
  packed_ = packed;
  length_ = lengthOf(packed);
  packs_ = true;
  return true;
}

void WordCollector::Unpack() {
  // A packed word's letters are its codes, each below "a".
  const auto unpack = [](std::uint64_t packed, std::size_t length, WordLetters& letters) {
    for (std::size_t k = length; k-- > 0; packed >>= 5) {
      letters[k] = static_cast<char32_t>(U'`' + (packed & 0x1F));
    }
  };
  // A word that does not pack, or has outgrown PackedLength, is left alone: its key no longer
  // tells its letters, and the buffer already holds them.
  if (inWord_ && !tooLong_ && packs_ && length_ <= WordTable::PackedLength) {
    unpack(packed_, length_, buffers_[current_]);
  }
  if (before_ > 0 && beforePacks_) unpack(beforePacked_, before_, buffers_[1 - current_]);
}

void WordCollector::PutSlowly(const char32_t* at, const char32_t* end) {
  while (at != end) {
    if (!inWord_) {
      // Between words, only a letter matters; a hyphen counts right after a word only.
      if (!letters_.IsLetter(*at)) {
        // So neither "a- b" nor "a--b" makes a compound.
        hyphenAfterWord_ = false;
        ++at;
        continue;
      }
      BeginWord();
    }
    // The letters of the word, an ASCII letter lowered by its case bit.
    WordLetters& word = buffers_[current_];
    for (; at != end; ++at) {
      char32_t lower = *at | 0x20;
      if (*at >= 128) {
        if (!letters_.IsLetter(*at)) break;
        lower = letters_.Lower(*at);
        // Once a letter has no code, the word stays unpacked to its end; packed_ is still shifted
        // along, but EndWord then ignores it.
        packs_ = packs_ && WordTable::CodeOf(lower) != 0;
      } else if (lower - U'a' >= 26) {
        break;
      }
      packed_ = packed_ << 5 | (lower & 0x1F);
      if (length_ < WordTable::LongestWord) {
        word[length_++] = lower;
      } else {
        tooLong_ = true;
      }
    }
    if (at == end) break;  // (the word may go on in the next piece)
    EndWord();
    hyphenAfterWord_ = IsHyphen(*at);
    ++at;
  }
}

// A word that runs up to the end of the text has met no character that ends it; without this call
// after the last Put it would be missing from the table.
void WordCollector::Finish() {
  if (inWord_) EndWord();
}

}  // namespace sorvane
