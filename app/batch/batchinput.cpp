// Reading the batch conversion's input once for each pass.
#include "batch/batchinput.h"
#include "text/holds.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace sorvane {
namespace {

// Standard input up to this size is kept in memory; beyond it goes to a temporary file.
constexpr std::size_t MemoryLimit = HoldLength(std::size_t{1} << 20);

}  // namespace

FileInput::FileInput(const std::string& name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  if (::fstat(fd_, &opened_) != 0 || S_ISDIR(opened_.st_mode)) {
    openError_ = S_ISDIR(opened_.st_mode) ? EISDIR : errno;
    ::close(fd_);
    fd_ = -1;
  }
}

FileInput::FileInput(int fd) : owned_(false) {
  if (::fstat(fd, &opened_) != 0) {
    openError_ = errno;
  } else if (S_ISDIR(opened_.st_mode)) {
    openError_ = EISDIR;
  } else {
    fd_ = fd;
  }
  if (fd_ >= 0 && S_ISREG(opened_.st_mode)) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at > 0) start_ = at;
  }
}

FileInput::~FileInput() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

bool FileInput::Opened() const {
  return fd_ >= 0;
}

bool FileInput::Regular() const {
  return fd_ >= 0 && S_ISREG(opened_.st_mode);
}

std::optional<std::size_t> FileInput::Read(std::span<char> buffer) {
  const std::optional<std::size_t> count = ReadFrom(fd_, buffer);
  if (count) pass_.Add(buffer.first(*count));
  return count;
}

bool FileInput::Restart() {
  if (!Unchanged()) return false;
  if (!first_) first_ = pass_.Value();
  pass_ = Checksum();
  return ::lseek(fd_, start_, SEEK_SET) == start_;
}

bool FileInput::Unchanged() const {
  struct stat now = {};
  return ::fstat(fd_, &now) == 0 && now.st_size == opened_.st_size &&
         now.st_mtim.tv_sec == opened_.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == opened_.st_mtim.tv_nsec && (!first_ || pass_.Value() == *first_);
}

// The bytes gathered into words of eight, each word mixed in by a multiplication and a shift:
// fast next to any conversion, and a rewrite that changes any byte changes it.
void FileInput::Checksum::Add(std::span<const char> bytes) {
  constexpr unsigned WordBytes = 8;
  const auto byteAt = [&bytes](std::size_t at) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at]));
  };
  const auto mix = [this](std::uint64_t word) {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    hash_ = (hash_ ^ word) * Multiplier;
    hash_ ^= hash_ >> 29;
  };
  std::size_t at = 0;
  // (the word that the last piece ended inside first)
  for (; at < bytes.size() && length_ % WordBytes != 0; ++at, ++length_) {
    pending_ |= byteAt(at) << (8 * (length_ % WordBytes));
    if (length_ % WordBytes == WordBytes - 1) {
      mix(pending_);
      pending_ = 0;
    }
  }
  for (; bytes.size() - at >= WordBytes; at += WordBytes, length_ += WordBytes) {
    // (read as one word, its first byte lowest, as the bytes of a word cut by a piece are)
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, WordBytes);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    mix(word);
  }
  for (; at < bytes.size(); ++at, ++length_) pending_ |= byteAt(at) << (8 * (length_ % WordBytes));
}

std::uint64_t FileInput::Checksum::Value() const {
  constexpr std::uint64_t Multiplier = 0xC2B2AE3D27D4EB4FULL;
  std::uint64_t value = (hash_ ^ pending_ ^ length_) * Multiplier;
  return value ^ (value >> 31);
}

StreamInput::StreamInput(std::istream& in, std::string shownName)
    : in_(&in), spool_(std::move(shownName), MemoryLimit) {}

StreamInput::StreamInput(int fd, std::string shownName)
    : fd_(fd), spool_(std::move(shownName), MemoryLimit) {}

std::optional<std::size_t> StreamInput::Read(std::span<char> buffer) {
  if (!firstPass_) return spool_.Read(buffer);
  if (ended_) return 0;
  std::size_t count = 0;
  if (in_ == nullptr) {
    const std::optional<std::size_t> read = ReadFrom(fd_, buffer);
    if (!read) return std::nullopt;
    count = *read;
    ended_ = count == 0;
  } else {
    in_->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    count = static_cast<std::size_t>(in_->gcount());
    if (!*in_) {
      if (in_->bad()) return std::nullopt;
      ended_ = true;
    }
  }
  if (keeping_ && !spool_.Keep(std::string_view(buffer.data(), count))) return std::nullopt;
  return count;
}

void StreamInput::EndKeeping() {
  keeping_ = false;
  spool_.Release();
}

bool StreamInput::Restart() {
  if (!keeping_) return false;
  if (firstPass_) {
    // What the first pass did not read is read now, so that every pass sees the whole input.
    std::vector<char> rest(std::size_t{1} << 16);
    while (!ended_) {
      if (!Read(rest)) return false;
    }
  }
  firstPass_ = false;
  return spool_.Rewind();
}

}  // namespace sorvane
