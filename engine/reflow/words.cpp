// The words a text holds.
#include "reflow/words.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {
namespace {

constexpr std::size_t FirstSlots = 4096;

}  // namespace

void WordTable::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? FirstSlots : 2 * old.size(), 0);
  for (const std::uint64_t held : old) {
    if (held == 0) continue;
    std::size_t slot = SlotOf(held);
    while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = held;
  }
}

bool WordTable::Holds(std::uint64_t word) const {
  if (slots_.empty()) return false;
  const std::uint64_t held = Held(word);
  for (std::size_t slot = SlotOf(held); slots_[slot] != 0;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == held) return true;
  }
  return false;
}

void WordCollector::BeginWord() {
  inWord_ = true;
  length_ = 0;
  compound_ = hyphenAfterWord_;
  hyphenAfterWord_ = false;
}

void WordCollector::EndWord() {
  inWord_ = false;
  if (tooLong_) {
    tooLong_ = false;
    compound_ = false;
    before_ = 0;
    return;
  }
  const std::u32string_view word(buffers_[current_].data(), length_);
  words_.Add(WordTable::HashOf(word));
  if (compound_ && before_ > 0 && before_ + 1 + length_ <= WordTable::LongestWord) {
    const WordLetters& before = buffers_[1 - current_];
    std::copy_n(before.begin(), before_, joined_.begin());
    joined_[before_] = U'-';
    std::copy(word.begin(), word.end(), joined_.begin() + static_cast<std::ptrdiff_t>(before_ + 1));
    words_.Add(WordTable::HashOf(std::u32string_view(joined_.data(), before_ + 1 + length_)));
  }
  compound_ = false;
  before_ = length_;
  current_ = 1 - current_;
}

void WordCollector::Put(std::u32string_view piece) {
  const char32_t* at = piece.data();
  const char32_t* const end = at + piece.size();
  while (at != end) {
    if (!inWord_) {
      // Between words, only a letter matters; a hyphen counts right after a word only.
      if (!letters_.IsLetter(*at)) {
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
      } else if (lower - U'a' >= 26) {
        break;
      }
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

void WordCollector::Finish() {
  if (inWord_) EndWord();
}

}  // namespace sorvane
