// Characters held as they are, or a byte each where there are many and all lie below 256: a line
// that a pass must see whole before it decides may be millions of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace sorvane {

// A view of characters that are held either as they are or a byte each, read as characters
// either way. Held a byte each, the few characters above 255 among them stand apart, each with
// its place, and a zero byte in theirs.
class CharsView {
 public:
  static constexpr std::size_t npos = std::u32string_view::npos;

  // A character above 255 among bytes, and its place, counted as the holder counts.
  struct Apart {
    std::size_t at;
    char32_t ch;
  };

  CharsView() = default;
  // (implicit: a text is read through a view wherever one is read)
  CharsView(std::u32string_view chars) : wide_(chars.data()), size_(chars.size()) {}
  // `bytes`, the first of them at place `first`; `apart`: the characters above 255 among them,
  // by place.
  static CharsView OfBytes(std::string_view bytes, const Apart* apart = nullptr,
                           std::size_t apartCount = 0, std::size_t first = 0) {
    CharsView view;
    view.narrow_ = true;
    view.bytes_ = bytes.data();
    view.size_ = bytes.size();
    view.apart_ = apart;
    view.apartCount_ = apartCount;
    view.first_ = first;
    return view;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char32_t operator[](std::size_t index) const {
    if (!narrow_) return wide_[index];
    const auto byte = static_cast<unsigned char>(bytes_[index]);
    return byte != 0 || apartCount_ == 0 ? byte : ApartAt(index);
  }
  char32_t back() const { return (*this)[size_ - 1]; }
  CharsView substr(std::size_t from, std::size_t count = npos) const {
    CharsView view = *this;
    view.size_ = std::min(count, size_ - from);
    if (narrow_) {
      view.bytes_ += from;
      view.first_ += from;
    } else {
      view.wide_ += from;
    }
    return view;
  }
  // The first `ch` at or after `from`, or npos.
  std::size_t find(char32_t ch, std::size_t from = 0) const;
  // Appends [from, from + count) to `out`.
  void AppendTo(Text& out, std::size_t from, std::size_t count) const;

 private:
  // The character at `index`, whose byte is zero: one that stands apart, or a zero.
  char32_t ApartAt(std::size_t index) const;
  // The first of those standing apart at or after `index`.
  const Apart* FirstApartFrom(std::size_t index) const;

  bool narrow_ = false;
  const char32_t* wide_ = nullptr;
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
  const Apart* apart_ = nullptr;
  std::size_t apartCount_ = 0;
  std::size_t first_ = 0;  // the place of the first byte
};

// Characters held one after another: as they are, or, once there are many and nearly all lie
// below 256, a byte each when asked, the others standing apart (a line that a pass must see whole
// before it decides is held so).
class HeldChars {
 public:
  // `many`: from how many characters on they may be held a byte each.
  explicit HeldChars(std::size_t many) : many_(many), narrowAt_(many) {}

  std::size_t size() const { return narrow_ ? bytes_.size() : chars_.size(); }
  bool empty() const { return size() == 0; }
  char32_t operator[](std::size_t index) const { return narrow_ ? View()[index] : chars_[index]; }
  char32_t back() const { return (*this)[size() - 1]; }
  // [from, from + count) as they are, where they are held so; else empty.
  std::u32string_view AsTheyAre(std::size_t from, std::size_t count) const {
    return narrow_ ? std::u32string_view() : std::u32string_view(chars_).substr(from, count);
  }
  // All of them, read as characters.
  CharsView View() const {
    return narrow_ ? CharsView::OfBytes(bytes_, apart_.data(), apart_.size(), erased_)
                   : CharsView(std::u32string_view(chars_));
  }
  void append(std::u32string_view piece);
  void clear();  // (held as they are again)
  // Many, nearly all below 256: from now on a byte each, until many wider characters have come or
  // few characters are left.
  void Compact();
  void resize(std::size_t count);  // to fewer characters
  void erase_front(std::size_t count);
  // The first `ch` in [from, to), or npos.
  std::size_t Find(char32_t ch, std::size_t from, std::size_t to) const;
  // Calls `take` with [from, from + count) in views of at most `Block` characters.
  static constexpr std::size_t Block = 4096;
  template <class Take>
  void Blocks(std::size_t from, std::size_t count, Take&& take) const {
    if (!narrow_) {
      for (std::size_t at = from; at < from + count; at += Block) {
        take(std::u32string_view(chars_).substr(at, std::min(Block, from + count - at)));
      }
      return;
    }
    const CharsView view = View();
    char32_t block[Block];
    for (std::size_t at = from; at < from + count; at += Block) {
      const std::size_t length = std::min(Block, from + count - at);
      for (std::size_t i = 0; i < length; ++i) block[i] = view[at + i];
      take(std::u32string_view(block, length));
    }
  }

 private:
  void Widen();
  // Lets go of the form a byte each (its bytes, the characters standing apart) and holds the
  // characters as they are from now on.
  void DropBytes();
  // Whether `apart` characters standing apart among `count` are few enough.
  static bool FewApart(std::size_t apart, std::size_t count) { return apart <= count / 16; }

  const std::size_t many_;
  bool narrow_ = false;
  Text chars_;
  std::string bytes_;
  // Held a byte each: the characters above 255, by place; how many were erased from the front
  // since (places count from the first character held so).
  std::vector<CharsView::Apart> apart_;
  std::size_t erased_ = 0;
  std::size_t narrowAt_;  // held as they are, they are looked at again at this size
};

}  // namespace sorvane
