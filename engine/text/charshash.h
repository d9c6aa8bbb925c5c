// A fast 64-bit hash of characters, for tables that hold a text's words or lines by their hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {

// Two characters at a time, each step mixed.
inline std::uint64_t CharsHash(std::u32string_view chars) {
  constexpr std::uint64_t Mix = 0xff51afd7ed558ccd;
  std::uint64_t hash = 0x9E3779B97F4A7C15 ^ chars.size();
  std::size_t k = 0;
  for (; k + 2 <= chars.size(); k += 2) {
    hash = (hash ^ (chars[k] | (static_cast<std::uint64_t>(chars[k + 1]) << 32))) * Mix;
    hash ^= hash >> 32;
  }
  if (k < chars.size()) {
    hash = (hash ^ chars[k]) * Mix;
    hash ^= hash >> 32;
  }
  return hash;
}

}  // namespace sorvane
