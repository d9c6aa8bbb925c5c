// The lengths from which the passes hold text compactly, cut a long line into stretches or keep
// standard input or a message's part in a file. A build for fuzzing scales them down
// (SORVANE_SMALL_HOLDS, set by the option SORVANE_FUZZ_SMALL_HOLDS), so that every long-line path
// runs on inputs of a few kilobytes; results never depend on them.
#pragma once

#include <cstddef>

namespace sorvane {

#ifdef SORVANE_SMALL_HOLDS
inline constexpr std::size_t HoldDivisor = 1024;
#else
inline constexpr std::size_t HoldDivisor = 1;
#endif

// `length` as the build holds it: itself, or scaled down but never below 16.
constexpr std::size_t HoldLength(std::size_t length) {
  const std::size_t scaled = length / HoldDivisor;
  return scaled < 16 ? 16 : scaled;
}

// The bytes of a message's part that the batch keeps in memory: beyond them, it keeps the part in
// a temporary file, so that a part of any size leaves the memory bounded.
inline constexpr std::size_t PartMemoryLength = HoldLength(std::size_t{4} << 20);

// A line of a message's part longer than this goes on in pieces.
inline constexpr std::size_t LongMailLine = HoldLength(std::size_t{1} << 16);

// What an alternative's part gave, kept in memory until the alternative has chosen: beyond it,
// in a temporary file. An alternative keeps at most two of its parts so at a time.
inline constexpr std::size_t ChoiceMemoryLength = HoldLength(std::size_t{1} << 20);

}  // namespace sorvane
