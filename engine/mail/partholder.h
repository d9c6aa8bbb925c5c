// Where the reader of whole mails keeps a text part's decoded bytes from its first line until it
// ends: a re-flowed part is read twice (its longest line first), so it has to be kept somewhere.
// The reader is given a holder from above (the batch keeps a large part in a temporary file), or
// keeps its parts in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sorvane {

class PartHolder {
 public:
  PartHolder() = default;
  PartHolder(const PartHolder&) = delete;
  PartHolder& operator=(const PartHolder&) = delete;
  virtual ~PartHolder() = default;

  // Adds `bytes` after those held.
  virtual void Append(std::string_view bytes) = 0;
  // Goes back to the first byte held: the next Read gives it.
  virtual void Rewind() = 0;
  // The next bytes held into `buffer`: how many, 0 after the last.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  // Lets go of the bytes held: the next Append begins another part's.
  virtual void Clear() = 0;
};

// A holder that keeps its bytes in memory.
class MemoryPartHolder final : public PartHolder {
 public:
  void Append(std::string_view bytes) override { bytes_ += bytes; }
  void Rewind() override { at_ = 0; }
  std::size_t Read(std::span<char> buffer) override {
    const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
    bytes_.copy(buffer.data(), count, at_);
    at_ += count;
    return count;
  }
  void Clear() override {
    std::string().swap(bytes_);
    at_ = 0;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;  // where the next Read begins
};

// Makes a holder for another part while one is held: an alternative keeps what each of its parts
// gave until it has chosen among them.
using PartHolderMaker = std::function<std::unique_ptr<PartHolder>()>;

}  // namespace sorvane
