// The words a text holds.
#include "reflow/words.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {
namespace {

constexpr std::size_t FirstSlots = 4096;

// A hash as held: 0 marks an empty slot.
std::uint64_t Held(WordTable::Hash word) {
  return word.Value() == 0 ? 1 : word.Value();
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

void WordTable::Add(Hash word) {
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

bool WordTable::Holds(Hash word) const {
  if (slots_.empty()) return false;
  const std::uint64_t held = Held(word);
  for (std::size_t slot = SlotOf(held, slots_.size()); slots_[slot] != 0;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == held) return true;
  }
  return false;
}

void WordCollector::EndWord() {
  words_.Add(word_);
  if (inCompound_) words_.Add(compound_);
  beforeHyphen_ = word_;
  inWord_ = false;
  inCompound_ = false;
}

void WordCollector::Put(std::u32string_view piece) {
  for (const char32_t ch : piece) {
    if (letters_.IsLetter(ch)) {
      const char32_t lower = letters_.Lower(ch);
      if (!inWord_) {
        inWord_ = true;
        word_ = WordTable::Hash();
        inCompound_ = hyphenAfterWord_;
        if (inCompound_) {
          compound_ = beforeHyphen_;
          compound_.Add(U'-');
        }
        hyphenAfterWord_ = false;
      }
      word_.Add(lower);
      if (inCompound_) compound_.Add(lower);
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
