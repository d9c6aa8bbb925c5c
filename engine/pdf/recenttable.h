// A table of at most so many entries, found by a 64-bit key, that makes room by dropping the
// entry seen least recently. Its memory is allocated as it fills and never exceeds the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvane {

template <typename Value>
class RecentTable {
 public:
  explicit RecentTable(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {
    std::size_t slots = 8;
    // (a quarter in use at most: the runs of keys a look passes stay short)
    while (slots < 4 * limit_) slots *= 2;
    slots_.assign(slots, Slot{});
  }

  // The entry of `key`, now the one seen last: found, or made afresh (a value as it starts),
  // where the table is full in place of the entry seen least recently.
  Value& Find(std::uint64_t key) {
    std::size_t slot = Home(key);
    for (; slots_[slot].node != 0; slot = Next(slot)) {
      if (slots_[slot].key == key) {
        const std::uint32_t node = slots_[slot].node - 1;
        Touch(node);
        return nodes_[node].value;
      }
    }
    std::uint32_t node = 0;
    if (nodes_.size() < limit_) {
      node = static_cast<std::uint32_t>(nodes_.size());
      nodes_.push_back(Node{});
    } else {
      node = oldest_;
      Unlink(node);
      Remove(nodes_[node].key);
      nodes_[node].value = fresh_;
      // (the slot found free may have moved while the old key left)
      for (slot = Home(key); slots_[slot].node != 0;) slot = Next(slot);
    }
    nodes_[node].key = key;
    slots_[slot] = Slot{key, node + 1};
    LinkNewest(node);
    return nodes_[node].value;
  }

 private:
  static constexpr std::uint32_t None = 0xFFFFFFFF;
  // A key where it is found, so that looking for it reads no node.
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t node = 0;  // the node's number + 1, 0 where free
  };
  struct Node {
    std::uint64_t key = 0;
    Value value{};
    std::uint32_t older = None;
    std::uint32_t newer = None;
  };

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>(key ^ (key >> 31)) & (slots_.size() - 1);
  }
  std::size_t Next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

  void Unlink(std::uint32_t node) {
    Node& entry = nodes_[node];
    if (entry.older != None) nodes_[entry.older].newer = entry.newer;
    if (entry.newer != None) nodes_[entry.newer].older = entry.older;
    if (oldest_ == node) oldest_ = entry.newer;
    if (newest_ == node) newest_ = entry.older;
    entry.older = entry.newer = None;
  }
  void LinkNewest(std::uint32_t node) {
    nodes_[node].older = newest_;
    if (newest_ != None) nodes_[newest_].newer = node;
    newest_ = node;
    if (oldest_ == None) oldest_ = node;
  }
  void Touch(std::uint32_t node) {
    if (newest_ == node) return;
    Unlink(node);
    LinkNewest(node);
  }
  // Takes `key` out of the slots, moving back the keys behind it that would not be found else.
  void Remove(std::uint64_t key) {
    std::size_t hole = Home(key);
    while (slots_[hole].key != key) hole = Next(hole);
    for (std::size_t slot = Next(hole); slots_[slot].node != 0; slot = Next(slot)) {
      const std::size_t home = Home(slots_[slot].key);
      // Whether `home` lies cyclically in (hole, slot]: then the key stays where it is.
      const bool stays =
          hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
      if (stays) continue;
      slots_[hole] = slots_[slot];
      hole = slot;
    }
    slots_[hole] = Slot{};
  }

  std::size_t limit_;
  // A value as it starts, copied where an entry is made afresh (faster than building one).
  const Value fresh_{};
  std::vector<Node> nodes_;
  std::vector<Slot> slots_;
  std::uint32_t newest_ = None;
  std::uint32_t oldest_ = None;
};

}  // namespace sorvane
