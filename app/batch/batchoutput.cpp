// The batch conversion's result, encoded and written in pieces.
#include "batch/batchoutput.h"

#include <algorithm>
#include <cstddef>
#include <ostream>

#include "text/text.h"

namespace sorvane {
namespace {

// Characters encoded at a time: large enough that the stream's calls cost nothing, small
// enough that the encoded piece stays in the cache.
constexpr std::size_t PieceLength = std::size_t{1} << 16;

// The most bytes UTF-8 takes for one character.
constexpr std::size_t MaxCharacterBytes = 4;

}  // namespace

BatchWriter::BatchWriter(std::ostream& out)
    : out_(out), bytes_(new char[(PieceLength + 1) * MaxCharacterBytes]) {}

// `text` holds at most PieceLength + 1 characters.
void BatchWriter::Write(std::u32string_view text) {
  if (text.empty() || !out_) return;
  const std::size_t size = EncodeUtf8Into(text, true, bytes_.get());
  if (size == 0) return;
  out_.write(bytes_.get(), static_cast<std::streamsize>(size));
  written_ = true;
  endsWithLf_ = bytes_[size - 1] == '\n';
}

void BatchWriter::Put(std::u32string_view piece) {
  if (piece.empty()) return;
  if (crHeld_) {
    crHeld_ = false;
    // The held CR and an LF that begins this piece are one break.
    if (piece.front() != Lf) Write(U"\r");
  }
  // A CR LF pair is never cut: the encoder sees both or holds the CR back.
  std::size_t length = piece.size();
  while (length > 0) {
    const std::size_t chunk = std::min(PieceLength, length);
    std::size_t end = piece.size() - length + chunk;
    if (end < piece.size() && piece[end - 1] == Cr && piece[end] == Lf) ++end;
    const std::size_t begin = piece.size() - length;
    if (end == piece.size() && piece.back() == Cr) {
      crHeld_ = true;
      Write(piece.substr(begin, end - 1 - begin));
      return;
    }
    Write(piece.substr(begin, end - begin));
    length = piece.size() - end;
  }
}

void BatchWriter::Finish() {
  if (crHeld_) Write(U"\r");
  crHeld_ = false;
  if (written_ && !endsWithLf_) Write(U"\n");
  out_.flush();
}

bool BatchWriter::Good() const {
  return static_cast<bool>(out_);
}

bool WriteWithLfBreaks(std::u32string_view text, std::ostream& out) {
  BatchWriter writer(out);
  FeedWhole(text, writer);
  return writer.Good();
}

}  // namespace sorvane
