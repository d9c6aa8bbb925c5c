// The input of the batch conversion, read in pieces once for each pass over it: a file named
// on the command line, or a stream such as standard input, kept in memory while it is small and
// spooled to a temporary file beyond that, so that it too can be read again.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>

#include "batch/spool.h"

namespace sorvane {

class BatchInput {
 public:
  BatchInput() = default;
  BatchInput(const BatchInput&) = delete;
  BatchInput& operator=(const BatchInput&) = delete;
  virtual ~BatchInput() = default;

  // Reads the next bytes into `buffer`: how many, 0 at the end, nothing when reading failed.
  virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
  // Goes back to the first byte for the next pass; false when the input is no longer the one
  // the first pass read.
  virtual bool Restart() = 0;
  // Whether the input is still the one the first pass read.
  virtual bool Unchanged() const = 0;
  // The pass under way is the last: what it reads from here on need not be kept for another.
  virtual void EndKeeping() {}
  // After a failed Read: what went wrong, as a message without the program's name, when it was
  // more than the input itself failing to be read; empty otherwise.
  virtual std::string ReadProblem() const { return {}; }
};

// A file that can be read again: each pass reads it from where the first began. Its passes read
// the same bytes as long as its size and modification time stay those it had when it was opened
// and each pass's bytes have the checksum of the first's (a rewrite of the same size within the
// same second leaves size and time as they were on many file systems).
class FileInput final : public BatchInput {
 public:
  // Opens `name`; see Opened().
  explicit FileInput(const std::string& name);
  // Reads the open file `fd`, which stays open, from its offset on: the passes read what a
  // reader of the rest of it would, and the last leaves the offset at its end.
  explicit FileInput(int fd);
  ~FileInput() override;

  // Whether the file could be opened, and is no directory.
  bool Opened() const;
  // Why it could not: the system's error number, EISDIR for a directory.
  int OpenError() const { return openError_; }
  // Whether it is a regular file, which can be read again (a pipe or a device cannot).
  bool Regular() const;

  std::optional<std::size_t> Read(std::span<char> buffer) override;
  // Whether the pass that ended read what the first read, and the file is unchanged.
  bool Restart() override;
  // Whether the file is unchanged and the pass read so far matches the first.
  bool Unchanged() const override;
  // The file, for reading it once as a stream (a pipe or a device); it stays this input's.
  int Descriptor() const { return fd_; }

 private:
  // A checksum of the bytes in the order they came, whatever pieces they came in.
  class Checksum {
   public:
    void Add(std::span<const char> bytes);
    std::uint64_t Value() const;

   private:
    std::uint64_t hash_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t pending_ = 0;  // the bytes of a word not yet whole
  };

  int fd_ = -1;
  bool owned_ = true;
  int openError_ = 0;
  off_t start_ = 0;  // where the first pass began
  struct stat opened_ = {};
  Checksum pass_;                       // of the bytes of this pass so far
  std::optional<std::uint64_t> first_;  // of the first pass, once it has ended
};

// A stream read once: its first pass keeps what it reads, in memory up to a limit and in a
// temporary file (removed from its directory as soon as it is made) beyond.
class StreamInput final : public BatchInput {
 public:
  // `shownName`: the input as messages name it.
  explicit StreamInput(std::istream& in, std::string shownName = "standard input");
  // Reads the open file `fd` (a pipe, a terminal), which stays open.
  explicit StreamInput(int fd, std::string shownName = "standard input");

  std::optional<std::size_t> Read(std::span<char> buffer) override;
  bool Restart() override;
  bool Unchanged() const override { return true; }
  void EndKeeping() override;
  // Keeping the bytes failed: no temporary directory, no space in it.
  std::string ReadProblem() const override { return spool_.Problem(); }

 private:
  std::istream* in_ = nullptr;
  int fd_ = -1;
  bool firstPass_ = true;
  bool keeping_ = true;  // the first pass keeps what it reads for the later ones
  bool ended_ = false;
  Spool spool_;  // what the first pass read
};

}  // namespace sorvane
