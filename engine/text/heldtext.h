// Text held whole until something after it decides what becomes of it, such as a line whose fate
// is known only at its end or a tag still waiting for its ">". Such a text may be huge, and as
// char32_t it would take four bytes a character; past its first characters it is held in fewer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/text.h"

namespace sorvane {

class HeldText {
 public:
  void Append(std::u32string_view text);
  bool empty() const { return head_.empty(); }
  // Empties it; the room of a huge one is given back.
  void clear();
  // Whether it is `text`.
  bool Is(std::u32string_view text) const { return rest_.empty() && head_ == text; }
  // The whole text: a view of what is held, or for a long one its text decoded into `room`.
  std::u32string_view Whole(Text& room) const;
  // Hands the text to `take` in order, in pieces of a few thousand characters at most past the
  // first ones.
  template <typename Take>
  void ForEachPiece(const Take& take) const;

 private:
  // Decodes the characters of rest_ from byte `at` on into `out` (up to its size), returning
  // where the next character begins and setting `written`.
  // `room` is at least MaxRun.
  size_t DecodeRest(size_t at, char32_t* out, size_t room, size_t& written) const;
  void AppendValue(unsigned long long value);
  template <typename Take>
  void ForEachRestPiece(const Take& take) const;

  static constexpr unsigned long long RunBase = 1ULL << 32;
  static constexpr size_t MaxRun = 1024;  // the longest run of tabs one value stands for

  Text head_;  // the first characters, as they are
  // The others: below 128 one byte; else seven bits a byte, high bit "more". A run of tabs is
  // one value past every 32-bit code, RunBase plus its length, so that the indentation of a list
  // takes a few bytes however deep it is.
  std::string rest_;
};

template <typename Take>
void HeldText::ForEachPiece(const Take& take) const {
  if (!head_.empty()) take(std::u32string_view(head_));
  ForEachRestPiece(take);
}

template <typename Take>
void HeldText::ForEachRestPiece(const Take& take) const {
  constexpr size_t PieceLength = 4096;
  static_assert(PieceLength >= MaxRun);
  char32_t piece[PieceLength];
  for (size_t at = 0; at < rest_.size();) {
    size_t written = 0;
    at = DecodeRest(at, piece, PieceLength, written);
    take(std::u32string_view(piece, written));
  }
}

}  // namespace sorvane
