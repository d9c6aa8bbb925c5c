// File names are bytes on Linux and need not be UTF-8. A name is held as text in which every
// byte that is not part of a well-formed UTF-8 sequence stands as U+DC80 to U+DCFF, so that it
// reaches the system call exactly as it came; where a name is shown, such a byte is U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace sorvane {

// The first and last of the codes that stand for a byte of a name that is not UTF-8: U+DC80
// for byte 0x80 up to U+DCFF for byte 0xFF (bytes below 0x80 are always characters of their own).
inline constexpr char32_t FirstKeptByte = 0xDC80;
inline constexpr char32_t LastKeptByte = 0xDCFF;

// Whether `ch` stands for a byte of a name that is not UTF-8.
constexpr bool IsKeptByte(char32_t ch) {
  return ch >= FirstKeptByte && ch <= LastKeptByte;
}

// The bytes of a name as text: well-formed UTF-8 decoded, every other byte kept.
Text FileNameFromBytes(std::string_view bytes);

// The bytes the name came from: the inverse of FileNameFromBytes.
std::string FileNameBytes(const Text& name);

// The name as the user is shown it: each kept byte as U+FFFD.
Text ShownFileName(const Text& name);

// Whether the name ends in ".htm" or ".html", in any case: a page, opened in HTML mode.
bool NamesHtmlPage(const Text& name);

// The name as a message or standard error shows it: as above, and each control character (C0,
// DEL and C1, ESC among them) as "?", so that a name cannot break a line or send the terminal
// commands.
Text FileNameInMessage(const Text& name);

// Whether `nativeName` (bytes) names an existing file or directory.
bool PathExists(const std::string& nativeName);

}  // namespace sorvane
