#include "text/heldtext.h"

namespace sorvane {
namespace {

// The characters held as they are; the rest is held in bytes.
constexpr size_t HeadLength = size_t{64} * 1024;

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
  for (const char32_t ch : text) {
    auto value = static_cast<unsigned>(ch);
    while (value > SevenBits) {
      rest_.push_back(static_cast<char>((value & SevenBits) | MoreFollow));
      value >>= 7;
    }
    rest_.push_back(static_cast<char>(value));
  }
}

void HeldText::clear() {
  head_.clear();
  if (rest_.empty()) return;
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
    char32_t value = 0;
    int shift = 0;
    unsigned byte = 0;
    do {
      byte = static_cast<unsigned char>(rest_[at++]);
      value |= static_cast<char32_t>(byte & SevenBits) << shift;
      shift += 7;
    } while ((byte & MoreFollow) != 0);
    out[written++] = value;
  }
  return at;
}

}  // namespace sorvane
