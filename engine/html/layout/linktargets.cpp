// The link targets of a page: records in memory, then in a temporary file, and an index by hash
// that finds a target given before. The index is bounded too: once it is full, further targets
// are numbered without being looked for again.
#include "html/layout/linktargets.h"

#include "text/text.h"

namespace sorvane {
namespace {

// The index grows to this many entries and then stays, half of them in use at most.
constexpr std::size_t MaxIndexEntries = std::size_t{1} << 19;
constexpr std::size_t FirstIndexEntries = 64;
constexpr std::size_t ReadPiece = std::size_t{64} * 1024;

// FNV-1a over the bytes.
std::uint64_t HashOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

LinkTargets::LinkTargets(std::size_t memoryLimit)
    : memoryLimit_(memoryLimit), index_(FirstIndexEntries) {}

LinkTargets::~LinkTargets() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LinkTargets::Holds(const Entry& entry, std::string_view bytes) const {
  if (entry.length != bytes.size()) return false;
  if (entry.offset + entry.length <= memory_.size()) {
    return std::string_view(memory_).substr(entry.offset, entry.length) == bytes;
  }
  if (file_ == nullptr) return false;
  std::string stored(entry.length, '\0');
  const auto at = static_cast<long>(entry.offset - memory_.size());
  if (std::fseek(file_, at, SEEK_SET) != 0) return false;
  const bool read = std::fread(stored.data(), 1, stored.size(), file_) == stored.size();
  std::fseek(file_, 0, SEEK_END);
  return read && stored == bytes;
}

void LinkTargets::Grow() {
  std::vector<Entry> old(index_.size() * 2);
  old.swap(index_);
  for (const Entry& entry : old) {
    if (entry.number == 0) continue;
    std::size_t slot = entry.hash & (index_.size() - 1);
    while (index_[slot].number != 0) slot = (slot + 1) & (index_.size() - 1);
    index_[slot] = entry;
  }
}

std::uint32_t LinkTargets::Number(std::u32string_view target) {
  const std::string bytes = EncodeUtf8(Text(target));
  const std::uint64_t hash = HashOf(bytes);
  std::size_t slot = hash & (index_.size() - 1);
  while (index_[slot].number != 0) {
    if (index_[slot].hash == hash && Holds(index_[slot], bytes)) return index_[slot].number;
    slot = (slot + 1) & (index_.size() - 1);
  }
  const std::uint64_t offset = memory_.size() + fileBytes_;
  if (file_ == nullptr && memory_.size() + bytes.size() + 1 > memoryLimit_) {
    file_ = std::tmpfile();  // (without one, the records stay in memory)
  }
  if (file_ != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fputc('\n', file_);
    fileBytes_ += bytes.size() + 1;
  } else {
    memory_ += bytes;
    memory_ += '\n';
  }
  ++count_;
  const bool full = index_.size() >= MaxIndexEntries && (used_ + 1) * 2 > index_.size();
  if (!full) {
    index_[slot] = Entry{hash, offset, static_cast<std::uint32_t>(bytes.size()), count_};
    if (++used_ * 2 > index_.size() && index_.size() < MaxIndexEntries) Grow();
  }
  return count_;
}

void LinkTargets::ForEach(const std::function<void(std::u32string_view)>& take) const {
  const auto records = [&take](std::string_view bytes, std::string& rest) {
    std::size_t at = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos;
         lf = bytes.find('\n', at)) {
      rest.append(bytes.substr(at, lf - at));
      take(DecodeUtf8(rest));
      rest.clear();
      at = lf + 1;
    }
    rest.append(bytes.substr(at));
  };
  std::string rest;
  records(memory_, rest);
  if (file_ == nullptr) return;
  std::rewind(file_);
  std::string piece(ReadPiece, '\0');
  for (std::size_t n = std::fread(piece.data(), 1, piece.size(), file_); n > 0;
       n = std::fread(piece.data(), 1, piece.size(), file_)) {
    records(std::string_view(piece).substr(0, n), rest);
  }
  std::fseek(file_, 0, SEEK_END);
}

}  // namespace sorvane
