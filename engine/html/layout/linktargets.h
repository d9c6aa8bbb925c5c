// The targets of a page's numbered links, in the order of their numbers. The targets are held
// as UTF-8, in memory up to a limit and beyond it in a temporary file, so that a page of any
// number of links is laid out in bounded memory. A target given again gets its first number.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

class LinkTargets {
 public:
  explicit LinkTargets(std::size_t memoryLimit = std::size_t{8} * 1024 * 1024);
  LinkTargets(const LinkTargets&) = delete;
  LinkTargets& operator=(const LinkTargets&) = delete;
  ~LinkTargets();

  // The number of `target`: the one it got before, or the next one.
  std::uint32_t Number(std::u32string_view target);
  std::uint32_t Count() const { return count_; }

  // Gives every target, in the order of their numbers.
  void ForEach(const std::function<void(std::u32string_view)>& take) const;

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::uint64_t offset = 0;  // where its record begins
    std::uint32_t length = 0;  // its UTF-8 bytes
    std::uint32_t number = 0;  // 0: the entry is free
  };

  bool Holds(const Entry& entry, std::string_view bytes) const;
  void Grow();

  std::size_t memoryLimit_;
  std::string memory_;         // the first records, each target's bytes and a LF
  std::FILE* file_ = nullptr;  // the records after them
  std::uint64_t fileBytes_ = 0;
  std::uint32_t count_ = 0;
  std::vector<Entry> index_;  // open addressing by hash
  std::size_t used_ = 0;
};

}  // namespace sorvane
