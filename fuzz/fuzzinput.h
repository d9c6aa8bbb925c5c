// Reading fuzz input: a few leading bytes choose the settings, the rest is the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/store.h"
#include "text/text.h"

namespace sorvane::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }

  // Up to `max` bytes, the count taken from the next byte.
  std::string_view Bytes(size_t max) {
    const size_t count = std::min<size_t>(Byte() % (max + 1), bytes_.size());
    const std::string_view part = bytes_.substr(0, count);
    bytes_.remove_prefix(count);
    return part;
  }

  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

// One of the three codes, or now and then a value that selects none of them.
inline std::string ModeCode(uint8_t choice) {
  static const char* const codes[] = {"K", "L", "R", "k"};
  return codes[choice % 4];
}

// Settings of a TXT conversion drawn from the input.
inline Store FuzzStore(FuzzInput& input) {
  Store store;
  const uint8_t modes = input.Byte();
  store.CapMode = ModeCode(modes);
  store.NumberMode = ModeCode(modes >> 2);
  store.PrestringMode = ModeCode(modes >> 4);
  const uint8_t flags = input.Byte();
  store.ShortLineOption = (flags & 1) ? "S" : "";
  store.IndentOption = (flags & 2) ? "I" : "";
  store.HexOption = (flags & 4) ? "X" : "";
  store.ShowTagsOption = (flags & 8) ? "y" : "n";
  store.Prestring = DecodeBytes(input.Bytes(8));
  // The prestring box is a single line.
  for (char32_t& ch : store.Prestring) {
    if (ch == Cr || ch == Lf) ch = U'>';
  }
  return store;
}

// The characters outside the ANSI code page, in order.
inline Text NonAnsiCharacters(const Text& text) {
  Text out;
  for (char32_t ch : text) {
    if (AnsiCode(ch) < 0) out.push_back(ch);
  }
  return out;
}

}  // namespace sorvane::fuzz
