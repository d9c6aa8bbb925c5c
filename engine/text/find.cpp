// Finding characters and line breaks in text and bytes, a block at a time.
#include "text/text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace sorvane {

size_t FindCharacter(std::u32string_view text, char32_t ch, size_t from) {
  // The C library's memchr, which looks at many bytes at a time, finds the bytes that hold the
  // low eight bits of a character; a hit in that place of a character equal to `ch` is the one.
  constexpr size_t Width = sizeof(char32_t);
  constexpr size_t LowByte = std::endian::native == std::endian::little ? 0 : Width - 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t end = text.size() * Width;
  const int low = static_cast<int>(ch & 0xFF);
  for (size_t at = from * Width + LowByte; at < end;) {
    const void* hit = std::memchr(bytes + at, low, end - at);
    if (hit == nullptr) break;
    const auto byte = static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes);
    if (byte % Width == LowByte && text[byte / Width] == ch) return byte / Width;
    at = byte + 1;
  }
  return Text::npos;
}

namespace {

// The first character at or after `from` for which `wanted` holds, or npos. Blocks of characters
// are first tested with `maybe`, which holds for every wanted character and perhaps a few more:
// written without an early exit, the compiler tests a block in vector registers.
template <typename View, typename Maybe, typename Wanted>
size_t FindFirst(View text, size_t from, Maybe maybe, Wanted wanted) {
  constexpr size_t Block = 16;
  size_t i = from;
  for (; i < text.size() && text.size() - i >= Block; i += Block) {
    std::uint32_t any = 0;
    for (size_t k = 0; k < Block; ++k) any |= static_cast<std::uint32_t>(maybe(text[i + k]));
    if (any == 0) continue;
    for (size_t k = 0; k < Block; ++k) {
      if (wanted(text[i + k])) return i + k;
    }
  }
  for (; i < text.size(); ++i) {
    if (wanted(text[i])) return i;
  }
  return Text::npos;
}

}  // namespace

size_t FindLineBreakCharacter(std::u32string_view text, size_t from) {
  // LF to CR: LF, VT, FF and CR, tested as one range.
  return FindFirst(
      text, from, [](char32_t each) { return each - Lf <= Cr - Lf; },
      [](char32_t each) { return each == Cr || each == Lf; });
}

size_t FindLineBreakByte(std::string_view bytes, size_t from) {
  return FindFirst(
      bytes, from,
      [](char each) {
        return static_cast<unsigned char>(static_cast<unsigned char>(each) - 10u) <= 3u;
      },
      [](char each) { return each == '\r' || each == '\n'; });
}

}  // namespace sorvane
