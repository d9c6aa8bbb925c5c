// The batch conversion's result, encoded and written in pieces.
#include "batchoutput.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

#include "text.h"

namespace sorvane {
namespace {

// Characters encoded at a time: large enough that the stream's calls cost nothing, small
// enough that the encoded piece stays in the cache.
constexpr std::size_t PieceLength = std::size_t{1} << 16;

}  // namespace

bool WriteWithLfBreaks(std::u32string_view text, std::ostream& out) {
  for (std::size_t at = 0; at < text.size() && out;) {
    std::size_t length = std::min(PieceLength, text.size() - at);
    // The CR and the LF of a pair become one LF: a piece never ends between them.
    if (at + length < text.size() && text[at + length - 1] == Cr && text[at + length] == Lf) {
      ++length;
    }
    const std::string bytes = EncodeUtf8WithLfBreaks(text.substr(at, length));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    at += length;
  }
  return static_cast<bool>(out.flush());
}

}  // namespace sorvane
