// A fast 64-bit hash of characters, for tables that hold a text's words or lines by their hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {

// Two characters at a time in each of two lanes, which the processor mixes side by side.
inline std::uint64_t CharsHash(std::u32string_view chars) {
  constexpr std::uint64_t Mix = 0xff51afd7ed558ccd;
  constexpr std::uint64_t OtherMix = 0xc4ceb9fe1a85ec53;
  const auto two = [&chars](std::size_t k) {
    return chars[k] | (static_cast<std::uint64_t>(chars[k + 1]) << 32);
  };
  std::uint64_t one = 0x9E3779B97F4A7C15 ^ chars.size();
  std::uint64_t other = 0x2545F4914F6CDD1D;
  std::size_t k = 0;
  for (; k + 4 <= chars.size(); k += 4) {
    one = (one ^ two(k)) * Mix;
    one ^= one >> 32;
    other = (other ^ two(k + 2)) * OtherMix;
    other ^= other >> 29;
  }
  for (; k < chars.size(); ++k) {
    one = (one ^ chars[k]) * Mix;
    one ^= one >> 32;
  }
  const std::uint64_t hash = (one ^ (other << 17 | other >> 47)) * Mix;
  return hash ^ (hash >> 31);
}

}  // namespace sorvane
