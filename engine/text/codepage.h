// The characters of the Windows ANSI code page by their codes, for the files of the character
// model that turn codes into characters (text.cpp, utf8.cpp).
#pragma once

#include <array>
#include <cstddef>

namespace sorvane {

// Codes 128 to 159 of Windows-1252. The five unassigned codes stand for the C1 controls of the
// same number, so every code keeps a character of its own and round-trips.
inline constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline constexpr int CodePageSize = 256;

// AnsiChar, also for constant expressions.
constexpr char32_t CharacterOfCode(int code) {
  if (code >= 128 && code < 160) return HighControls[static_cast<size_t>(code - 128)];
  return static_cast<char32_t>(code & 0xFF);
}

}  // namespace sorvane
