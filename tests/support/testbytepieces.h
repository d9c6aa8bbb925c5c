// Feeding a decoder its bytes in pieces cut at chosen places, to show that where a piece of the
// bytes ends never changes the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "pipeline/pieces.h"

namespace sorvane::testing {

// `make(out)` builds a fresh chain fed bytes (`Put(std::string_view)`, `Finish()`) that hands its
// text to `out`, and returns it by pointer.

// The chain's text for `bytes` fed in two pieces cut at `cut`; whole for a cut at 0.
template <typename Make>
Text TextOfBytesCutAt(const Make& make, std::string_view bytes, std::size_t cut) {
  TextCollector out;
  const auto chain = make(out);
  if (cut > 0) chain->Put(bytes.substr(0, cut));
  if (cut < bytes.size()) chain->Put(bytes.substr(cut));
  chain->Finish();
  return out.text;
}

// The chain's text for `bytes` fed one byte at a time.
template <typename Make>
Text TextOfBytesOneByOne(const Make& make, std::string_view bytes) {
  TextCollector out;
  const auto chain = make(out);
  for (std::size_t i = 0; i < bytes.size(); ++i) chain->Put(bytes.substr(i, 1));
  chain->Finish();
  return out.text;
}

// The first cut (or bytes.size() + 1 for one byte at a time) at which the text differs from the
// text of the bytes fed whole; npos when none does.
template <typename Make>
std::size_t FirstDifferingByteCut(const Make& make, std::string_view bytes) {
  const Text whole = TextOfBytesCutAt(make, bytes, 0);
  for (std::size_t cut = 1; cut <= bytes.size(); ++cut) {
    if (TextOfBytesCutAt(make, bytes, cut) != whole) return cut;
  }
  if (TextOfBytesOneByOne(make, bytes) != whole) return bytes.size() + 1;
  return std::string_view::npos;
}

}  // namespace sorvane::testing
