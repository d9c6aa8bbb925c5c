// The input of the batch conversion, read in pieces once for each pass over it: a file named
// on the command line, or a stream such as standard input, kept in memory while it is small and
// spooled to a temporary file beyond that, so that it too can be read again.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <string>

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

// A file that can be read again: the passes read the same bytes as long as its size and its
// modification time stay those it had when it was opened.
class FileInput final : public BatchInput {
 public:
  // Opens `name`; see Opened().
  explicit FileInput(const std::string& name);
  // Reads the open file `fd`, which stays open.
  explicit FileInput(int fd);
  ~FileInput() override;

  // Whether the file could be opened, and is no directory.
  bool Opened() const;
  // Why it could not: the system's error number, EISDIR for a directory.
  int OpenError() const { return openError_; }
  // Whether it is a regular file, which can be read again (a pipe or a device cannot).
  bool Regular() const;

  std::optional<std::size_t> Read(std::span<char> buffer) override;
  bool Restart() override;
  bool Unchanged() const override;

 private:
  int fd_ = -1;
  bool owned_ = true;
  int openError_ = 0;
  struct stat opened_ = {};
};

// A stream read once: its first pass keeps what it reads, in memory up to a limit and in a
// temporary file (removed from its directory as soon as it is made) beyond.
class StreamInput final : public BatchInput {
 public:
  explicit StreamInput(std::istream& in);
  // Reads the open file `fd` (a pipe, a terminal), which stays open.
  explicit StreamInput(int fd);
  ~StreamInput() override;

  std::optional<std::size_t> Read(std::span<char> buffer) override;
  bool Restart() override;
  bool Unchanged() const override { return true; }
  void EndKeeping() override;
  // Keeping the bytes failed: no temporary directory, no space in it.
  std::string ReadProblem() const override { return spoolProblem_; }

 private:
  bool Keep(const char* bytes, std::size_t count);
  bool StartSpool();

  std::istream* in_ = nullptr;
  int fd_ = -1;
  bool firstPass_ = true;
  bool keeping_ = true;  // the first pass keeps what it reads for the later ones
  bool ended_ = false;
  std::string memory_;        // what the first pass read, while it is small
  std::size_t memoryAt_ = 0;  // where a later pass reads it
  int spool_ = -1;            // the temporary file, once the input outgrew the memory
  std::string spoolProblem_;
};

}  // namespace sorvane
