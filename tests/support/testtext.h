// Texts the engine tests, the batch tests and the benchmarks build or compare.
#pragma once

#include <cstddef>
#include <string>

#include "text/text.h"

namespace sorvane::testing {

// `piece` written `times` times over.
inline Text Repeat(const Text& piece, std::size_t times) {
  Text text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The option marker and the no-break space made visible, as the case files write them.
inline Text Visible(Text text) {
  for (char32_t& ch : text) {
    if (ch == AnsiChar(141)) ch = U'◇';
    if (ch == AnsiChar(160)) ch = U'⍽';
  }
  return text;
}

}  // namespace sorvane::testing
