// UTF-8 read and written: well-formed sequences are characters, every other byte its
// Windows-1252 character; the encoder writes CR LF pairs as LF where asked.
#include "text/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/ascii.h"
#include "text/codepage.h"

namespace sorvane {
namespace {

// Bytes looked at together by the decoder's fast path.
constexpr size_t AsciiWord = sizeof(std::uint64_t);

// How many of the AsciiWord bytes at `word` are ASCII before the first that is not.
size_t LeadingAscii(const char* word) {
  std::uint64_t value = 0;
  std::memcpy(&value, word, sizeof value);
  const std::uint64_t high = value & 0x8080808080808080U;
  if (high == 0) return AsciiWord;
  const int zeros =
      std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
  return static_cast<size_t>(zeros) / 8;
}

// Plain ASCII is widened this many bytes at a time, in a loop of fixed length that the compiler
// turns into vector instructions.
constexpr size_t AsciiBlock = 4 * AsciiWord;

bool IsAsciiBlock(const char* block) {
  std::uint64_t any = 0;
  for (size_t k = 0; k < AsciiBlock; k += AsciiWord) {
    std::uint64_t value = 0;
    std::memcpy(&value, block + k, sizeof value);
    any |= value;
  }
  return (any & 0x8080808080808080U) == 0;
}

// Utf8SequenceAt for a lead byte of 0x80 or above.
size_t MultiByteSequenceAt(std::string_view bytes, size_t i, char32_t& ch) {
  // The smallest character that takes each length: a smaller one written longer is overlong.
  constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  const size_t length = Utf8SequenceLength(b0);
  if (length == 0 || bytes.size() - i < length) return 0;
  // The lead byte's payload bits, then six bits from each continuation byte.
  char32_t cp = b0 & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < Smallest[length] || !IsScalarValue(cp)) return 0;
  ch = cp;
  return length;
}

// The sequence of well-formed UTF-8 that begins at `bytes[i]`: its length, with its character
// in `ch`; 0 when the bytes there form none (a stray or cut-short sequence, an overlong form, a
// surrogate, a number above U+10FFFF). A byte below 0x80 is its own character, at once.
inline size_t Utf8SequenceAt(std::string_view bytes, size_t i, char32_t& ch) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 >= 0x80) return MultiByteSequenceAt(bytes, i, ch);
  ch = b0;
  return 1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t ch = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Utf8SequenceAt(bytes, i, ch);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

size_t DecodeUtf8Piece(std::string_view bytes, bool more, Text& out) {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  size_t written = 0;
  const size_t read = DecodeUtf8Into(bytes, more, out.data() + start, written);
  out.resize(start + written);
  return read;
}

size_t DecodeUtf8Into(std::string_view bytes, bool more, char32_t* out, size_t& written) {
  // Never more characters than bytes: `next` stays at or before the place of byte `i`.
  char32_t* next = out;
  size_t i = 0;
  while (i < bytes.size()) {
    // Most text is ASCII: a run of it is copied a word at a time, up to the first byte that is
    // not ASCII.
    while (bytes.size() - i >= AsciiBlock && IsAsciiBlock(bytes.data() + i)) {
      for (size_t k = 0; k < AsciiBlock; ++k) next[k] = static_cast<unsigned char>(bytes[i + k]);
      next += AsciiBlock;
      i += AsciiBlock;
    }
    if (i == bytes.size()) break;
    if (bytes.size() - i >= AsciiWord) {
      const size_t ascii = LeadingAscii(bytes.data() + i);
      for (size_t k = 0; k < AsciiWord; ++k) next[k] = static_cast<unsigned char>(bytes[i + k]);
      next += ascii;
      i += ascii;
      if (ascii == AsciiWord) continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A byte that begins no well-formed sequence whatever follows it (a continuation byte, the
    // lead of an overlong form or of a number above U+10FFFF) is its Windows-1252 character.
    if (byte < 0xC2 || byte > 0xF4) {
      *next++ = CharacterOfCode(byte);
      ++i;
      continue;
    }
    // The two-byte sequences of the accented Latin letters, read without a call.
    if (byte < 0xE0 && bytes.size() - i >= 2) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      if ((second & 0xC0) == 0x80) {
        *next++ = static_cast<char32_t>(((byte & 0x1Fu) << 6) | (second & 0x3Fu));
        i += 2;
        continue;
      }
    }
    const size_t length = Utf8SequenceAt(bytes, i, *next);
    if (length != 0) {
      i += length;
      ++next;
      continue;
    }
    // A sequence cut off by the end of the piece may go on in the next one (`byte` leads one:
    // the bytes that lead none were read above).
    if (more && Utf8SequenceLength(byte) > bytes.size() - i) break;
    *next++ = CharacterOfCode(byte);
    ++i;
  }
  written = static_cast<size_t>(next - out);
  return i;
}

Text DecodeUtf8(std::string_view bytes) {
  Text text;
  DecodeUtf8Piece(bytes, false, text);
  return text;
}

Text DecodeBytes(std::string_view bytes) {
  // A byte-order mark says UTF-8 and is never part of the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return DecodeUtf8(bytes);
}

namespace {

// Characters looked at together by the encoder's fast path.
constexpr size_t EncodeBlock = 16;

// Whether the block of EncodeBlock characters at `block` is ASCII without a CR: its bytes are
// then its codes. Written without early exits, so that the compiler checks it in vector
// registers.
bool IsPlainAsciiBlock(const char32_t* block) {
  char32_t any = 0;
  bool cr = false;
  for (size_t k = 0; k < EncodeBlock; ++k) {
    any |= block[k];
    cr |= block[k] == Cr;
  }
  return any < 0x80 && !cr;
}

// Whether the block of EncodeBlock characters at `block` is ASCII.
bool IsAsciiBlock(const char32_t* block) {
  char32_t any = 0;
  for (size_t k = 0; k < EncodeBlock; ++k) any |= block[k];
  return any < 0x80;
}

// The bytes UTF-8 takes for `text`; with `lfBreaks` every CR LF pair counts as a single LF.
// Most text is ASCII: whole blocks of it are counted without a test per character.
size_t Utf8Length(std::u32string_view text, bool lfBreaks) {
  const size_t n = text.size();
  size_t size = 0;
  for (size_t i = 0; i < n;) {
    if (n - i >= EncodeBlock && IsPlainAsciiBlock(text.data() + i)) {
      size += EncodeBlock;
      i += EncodeBlock;
      continue;
    }
    for (const size_t end = std::min(n, i + EncodeBlock); i < end; ++i) {
      const char32_t ch = text[i];
      if (ch < 0x80) {
        size += lfBreaks && ch == Cr && i + 1 < n && text[i + 1] == Lf ? 0u : 1u;
      } else {
        size += ch < 0x800 ? 2u : ch < 0x10000 || !IsScalarValue(ch) ? 3u : 4u;
      }
    }
  }
  return size;
}

std::string Encode(std::u32string_view text, bool lfBreaks) {
  std::string bytes(Utf8Length(text, lfBreaks), '\0');
  EncodeUtf8Into(text, lfBreaks, bytes.data());
  return bytes;
}

}  // namespace

size_t EncodeUtf8Into(std::u32string_view text, bool lfBreaks, char* bytes) {
  const size_t n = text.size();
  char* out = bytes;
  for (size_t i = 0; i < n;) {
    if (n - i >= EncodeBlock && IsPlainAsciiBlock(text.data() + i)) {
      for (size_t k = 0; k < EncodeBlock; ++k) out[k] = static_cast<char>(text[i + k]);
      out += EncodeBlock;
      i += EncodeBlock;
      continue;
    }
    if (n - i >= EncodeBlock && IsAsciiBlock(text.data() + i)) {
      // ASCII with a CR: each byte is written, and the pointer stays where a CR LF's CR goes
      for (size_t k = 0; k < EncodeBlock; ++k, ++i) {
        *out = static_cast<char>(text[i]);
        const bool dropped = lfBreaks && text[i] == Cr && i + 1 < n && text[i + 1] == Lf;
        out += dropped ? 0 : 1;
      }
      continue;
    }
    for (const size_t end = std::min(n, i + EncodeBlock); i < end; ++i) {
      char32_t ch = text[i];
      if (ch < 0x80) {
        if (lfBreaks && ch == Cr && i + 1 < n && text[i + 1] == Lf) continue;
        *out++ = static_cast<char>(ch);
        continue;
      }
      if (!IsScalarValue(ch)) ch = 0xFFFD;
      if (ch < 0x800) {
        *out++ = static_cast<char>(0xC0 | (ch >> 6));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
      } else if (ch < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (ch >> 12));
        *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
      } else {
        *out++ = static_cast<char>(0xF0 | (ch >> 18));
        *out++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
      }
    }
  }
  return static_cast<size_t>(out - bytes);
}

std::string EncodeUtf8(const Text& text) {
  return Encode(text, false);
}

std::string EncodeUtf8WithLfBreaks(std::u32string_view text) {
  return Encode(text, true);
}

}  // namespace sorvane
