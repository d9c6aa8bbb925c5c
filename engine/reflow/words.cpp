// The words a text holds.
#include "reflow/words.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {
namespace {

constexpr std::size_t FirstSlots = 4096;

// A hash as held: 0 marks an empty slot.
std::uint64_t Held(std::uint64_t hash) {
  return hash == 0 ? 1 : hash;
}

std::size_t SlotOf(std::uint64_t held, std::size_t slots) {
  return static_cast<std::size_t>(held ^ (held >> 29)) & (slots - 1);
}

}  // namespace

void WordTable::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? FirstSlots : 2 * old.size(), 0);
  for (const std::uint64_t held : old) {
    if (held == 0) continue;
    std::size_t slot = SlotOf(held, slots_.size());
    while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = held;
  }
}

void WordTable::Add(std::uint64_t word) {
  if (Full()) return;
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const std::uint64_t held = Held(word);
  std::size_t slot = SlotOf(held, slots_.size());
  while (slots_[slot] != 0) {
    if (slots_[slot] == held) return;
    slot = (slot + 1) & (slots_.size() - 1);
  }
  slots_[slot] = held;
  ++count_;
}

bool WordTable::Holds(std::uint64_t word) const {
  if (slots_.empty()) return false;
  const std::uint64_t held = Held(word);
  for (std::size_t slot = SlotOf(held, slots_.size()); slots_[slot] != 0;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == held) return true;
  }
  return false;
}

void WordCollector::EndWord() {
  inWord_ = false;
  if (tooLong_) {
    tooLong_ = false;
    compound_ = false;
    before_.clear();
    return;
  }
  words_.Add(WordTable::HashOf(word_));
  if (compound_ && !before_.empty() &&
      before_.size() + 1 + word_.size() <= WordTable::LongestWord) {
    joined_.assign(before_);
    joined_.push_back(U'-');
    joined_.append(word_);
    words_.Add(WordTable::HashOf(joined_));
  }
  compound_ = false;
  before_.swap(word_);
}

void WordCollector::Put(std::u32string_view piece) {
  for (const char32_t ch : piece) {
    if (!inWord_ && !hyphenAfterWord_ && ch < 128 && !letters_.IsLetter(ch)) continue;
    if (letters_.IsLetter(ch)) {
      if (!inWord_) {
        inWord_ = true;
        word_.clear();
        compound_ = hyphenAfterWord_;
        hyphenAfterWord_ = false;
      }
      if (word_.size() < WordTable::LongestWord) {
        word_.push_back(letters_.Lower(ch));
      } else {
        tooLong_ = true;
      }
      continue;
    }
    const bool endsWord = inWord_;
    if (endsWord) EndWord();
    hyphenAfterWord_ = endsWord && IsHyphen(ch);
  }
}

void WordCollector::Finish() {
  if (inWord_) EndWord();
}

}  // namespace sorvane
