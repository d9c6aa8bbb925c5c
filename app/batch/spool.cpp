// Keeping bytes to read them again, in memory or in a temporary file.
#include "batch/spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "program/filenames.h"
#include "text/text.h"

namespace sorvane {
namespace {

// The directory for temporary files: TMPDIR when set, else /tmp.
std::string TemporaryDirectory() {
  // An empty TMPDIR counts as unset, since it would otherwise put the file in the root directory.
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

}  // namespace

std::optional<std::size_t> ReadFrom(int fd, std::span<char> buffer) {
  while (true) {
    // An empty buffer also gives 0 here, which callers cannot tell from the end.
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

Spool::Spool(std::string shownName, std::size_t memoryLimit)
    : shownName_(std::move(shownName)), memoryLimit_(memoryLimit) {}

Spool::~Spool() {
  // The file has no name by now, so closing it also frees its disk space.
  if (file_ >= 0) ::close(file_);
}

// Takes the error by value, so the calls that build the message cannot change it by altering
// errno.
void Spool::SetProblem(int error) {
  problem_ = "cannot spool " + shownName_ + " in " +
             EncodeUtf8(FileNameInMessage(FileNameFromBytes(TemporaryDirectory()))) + ": " +
             std::strerror(error);
}

bool Spool::Start() {
  const std::string path = TemporaryDirectory() + "/sorvane-XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  file_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (file_ < 0) {
    SetProblem(errno);
    return false;
  }
  // Gone from the directory at once: nothing is left behind, whatever ends the program.
  ::unlink(name.data());
  // The bytes so far must enter the file before any new ones. With file_ now set, Keep writes them
  // there instead of to memory.
  const std::string kept = std::move(memory_);
  std::string().swap(memory_);
  return Keep(kept);
}

bool Spool::Keep(std::string_view bytes) {
  if (file_ < 0 && memory_.size() + bytes.size() <= memoryLimit_) {
    memory_ += bytes;
    return true;
  }
  // With a limit of 10, 8 bytes kept and 5 more coming, 13 is too many: Start moves the 8 to the
  // file, then the second Keep writes the 5 after them.
  if (file_ < 0) return Start() && Keep(bytes);
  while (!bytes.empty()) {
    const ssize_t written = ::write(file_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 sets no errno, so a full disk is reported.
      SetProblem(written < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Spool::Rewind() {
  memoryAt_ = 0;
  // Writing and reading share one file offset; without this seek, Read would start after the last
  // byte written and find nothing.
  return file_ < 0 || ::lseek(file_, 0, SEEK_SET) == 0;
}

std::optional<std::size_t> Spool::Read(std::span<char> buffer) {
  if (file_ >= 0) return ReadFrom(file_, buffer);
  const std::size_t count = std::min(buffer.size(), memory_.size() - memoryAt_);
  memory_.copy(buffer.data(), count, memoryAt_);
  memoryAt_ += count;
  return count;
}

// The problem stays, so a holder that has failed still refuses bytes after Clear.
void Spool::Clear() {
  memory_.clear();
  memoryAt_ = 0;
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

void Spool::Release() {
  Clear();
  std::string().swap(memory_);
}

void SpooledPartHolder::Append(std::string_view bytes) {
  // The result can be ignored because a failed Keep has already recorded its problem.
  if (Problem().empty()) spool_.Keep(bytes);
  Report();
}

void SpooledPartHolder::Rewind() {
  if (Problem().empty() && !spool_.Rewind()) spool_.SetProblem(errno);
  Report();
}

std::size_t SpooledPartHolder::Read(std::span<char> buffer) {
  if (!Problem().empty()) return 0;
  const std::optional<std::size_t> count = spool_.Read(buffer);
  if (!count) spool_.SetProblem(errno);
  Report();
  return count.value_or(0);
}

void SpooledPartHolder::Clear() {
  spool_.Clear();
}

void SpooledPartHolder::Report() {
  // Holders may share this string, so a later problem does not replace the first.
  if (problem_ != nullptr && problem_->empty()) *problem_ = Problem();
}

PartHolderMaker SpooledPartHolders(const std::string& shownName, std::string& problem,
                                   std::size_t memoryLimit) {
  return [shownName, &problem, memoryLimit]() -> std::unique_ptr<PartHolder> {
    return std::make_unique<SpooledPartHolder>(shownName, memoryLimit, &problem);
  };
}

}  // namespace sorvane
