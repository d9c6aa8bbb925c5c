/*
 * Appended text fills head_ up to HeadLength characters, and what does not fit goes to rest_ as
 * variable-length values. rest_ gets bytes only once head_ is full, so an empty rest_ means that
 * head_ is the whole text, which Whole and clear rely on. Reading takes head_ first, then has
 * DecodeRest turn rest_ back into characters.
 */
#include "text/heldtext.h"
#include "text/holds.h"

#include <algorithm>

namespace sorvane {
namespace {

// The characters held as they are; the rest is held in bytes.
constexpr size_t HeadLength = HoldLength(size_t{64} * 1024);

constexpr unsigned SevenBits = 0x7F;
constexpr unsigned MoreFollow = 0x80;

}  // namespace

void HeldText::Append(std::u32string_view text) {
  if (rest_.empty()) {
    const size_t room = head_.size() < HeadLength ? HeadLength - head_.size() : 0;
    const size_t taken = text.size() < room ? text.size() : room;
    head_.append(text.substr(0, taken));
    text.remove_prefix(taken);
  }
  // A run shorter than this is held a byte a tab, as short as its value would be.
  constexpr size_t ShortestRun = 6;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == Tab) {
      size_t run = 1;
      while (at + run < text.size() && run < MaxRun && text[at + run] == Tab) ++run;
      if (run >= ShortestRun) {
        AppendValue(RunBase + run);
        at += run;
        continue;
      }
    }
    AppendValue(static_cast<unsigned>(text[at]));
    ++at;
  }
}

void HeldText::AppendValue(unsigned long long value) {
  // Low seven bits go first: 300 is written as 0xAC, 0x02. A run value needs five bytes.
  while (value > SevenBits) {
    rest_.push_back(static_cast<char>((value & SevenBits) | MoreFollow));
    value >>= 7;
  }
  rest_.push_back(static_cast<char>(value));
}

void HeldText::clear() {
  head_.clear();
  if (rest_.empty()) return;
  // Clearing a string may keep its capacity; swapping with a temporary frees it.
  Text().swap(head_);
  std::string().swap(rest_);
}

std::u32string_view HeldText::Whole(Text& room) const {
  if (rest_.empty()) return head_;
  room = head_;
  ForEachRestPiece([&room](std::u32string_view piece) { room.append(piece); });
  return room;
}

size_t HeldText::DecodeRest(size_t at, char32_t* out, size_t room, size_t& written) const {
  written = 0;
  while (at < rest_.size() && written < room) {
    unsigned long long value = 0;
    int shift = 0;
    unsigned byte = 0;
    size_t next = at;
    do {
      byte = static_cast<unsigned char>(rest_[next++]);
      value |= static_cast<unsigned long long>(byte & SevenBits) << shift;
      shift += 7;
    } while ((byte & MoreFollow) != 0);
    if (value < RunBase) {
      out[written++] = static_cast<char32_t>(value);
    } else {
      const auto run = static_cast<size_t>(value - RunBase);
      // `at` still marks the run's first byte, so the next call reads it whole. With room for
      // MaxRun, a run fits an empty piece, so decoding never stalls.
      if (room - written < run) break;  // (the run starts the next piece)
      std::fill_n(out + written, run, Tab);
      written += run;
    }
    at = next;
  }
  return at;
}

}  // namespace sorvane
