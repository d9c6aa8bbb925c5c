// Bytes kept to be read again: in memory while they are few, in a temporary file beyond that
// (in TMPDIR, else /tmp; removed from its directory as soon as it is made, so that nothing is
// left behind whatever ends the program). Standard input is spooled so for the passes after the
// first, and a large part of a message so for the readings of its text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "mail/partholder.h"
#include "text/holds.h"

namespace sorvane {

// Reads into `buffer` from `fd`, going on after an interrupted call: how many bytes, 0 at the
// end, nothing when reading failed (errno says why).
std::optional<std::size_t> ReadFrom(int fd, std::span<char> buffer);

class Spool {
 public:
  // `shownName`: what is kept, as messages name it; up to `memoryLimit` bytes stay in memory.
  Spool(std::string shownName, std::size_t memoryLimit);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // Keeps `bytes` after those kept; false when they could not be kept, as Problem() says.
  bool Keep(std::string_view bytes);
  // Goes back to the first byte kept for Read; false when the file cannot.
  bool Rewind();
  // The next bytes kept into `buffer`: how many, 0 after the last, nothing when reading the file
  // failed (errno says why).
  std::optional<std::size_t> Read(std::span<char> buffer);
  // Lets go of everything kept, and of the file; the room the memory had stays for the bytes kept
  // next (at most the limit), so that keeping one part after another does not ask for it anew.
  void Clear();
  // Lets go of everything kept, and of the room it had.
  void Release();
  // Why keeping failed ("cannot spool NAME in DIR: REASON"); empty while it has not.
  const std::string& Problem() const { return problem_; }
  void SetProblem(int error);

 private:
  bool Start();

  std::string shownName_;
  std::size_t memoryLimit_;
  std::string memory_;        // what is kept, while it is small
  std::size_t memoryAt_ = 0;  // where Read reads it
  int file_ = -1;             // the temporary file, once the bytes outgrew the memory
  std::string problem_;
};

// A message part's bytes from the batch: in a spool, so that a part of any size leaves the memory
// bounded. Once keeping has failed, it keeps nothing more and reads back nothing; the batch asks
// Problem() and stops.
class SpooledPartHolder final : public PartHolder {
 public:
  // `shownName`: the input, as messages name it. The first problem is also kept in `problem`
  // when one is given.
  explicit SpooledPartHolder(std::string shownName, std::size_t memoryLimit = PartMemoryLength,
                             std::string* problem = nullptr)
      : spool_(std::move(shownName), memoryLimit), problem_(problem) {}

  void Append(std::string_view bytes) override;
  void Rewind() override;
  std::size_t Read(std::span<char> buffer) override;
  void Clear() override;
  const std::string& Problem() const { return spool_.Problem(); }

 private:
  void Report();

  Spool spool_;
  std::string* problem_;
};

// Makes the holders of what an alternative's parts gave as SpooledPartHolders; the first problem
// any of them meets is kept in `problem`, which must outlive them.
PartHolderMaker SpooledPartHolders(const std::string& shownName, std::string& problem,
                                   std::size_t memoryLimit = ChoiceMemoryLength);

}  // namespace sorvane
