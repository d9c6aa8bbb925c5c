// Characters held as they are, or a byte each where there are many and all lie below 256: a line
// that a pass must see whole before it decides may be millions of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "text.h"

namespace sorvane {

// A view of characters that are held either as they are or a byte each (all below 256), read
// as characters either way.
class CharsView {
 public:
  static constexpr std::size_t npos = std::u32string_view::npos;

  CharsView() = default;
  // (implicit: a text is read through a view wherever one is read)
  CharsView(std::u32string_view chars) : wide_(chars.data()), size_(chars.size()) {}
  static CharsView OfBytes(std::string_view bytes) {
    CharsView view;
    view.narrow_ = true;
    view.bytes_ = bytes.data();
    view.size_ = bytes.size();
    return view;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char32_t operator[](std::size_t index) const {
    return narrow_ ? static_cast<unsigned char>(bytes_[index]) : wide_[index];
  }
  char32_t back() const { return (*this)[size_ - 1]; }
  CharsView substr(std::size_t from, std::size_t count = npos) const {
    CharsView view = *this;
    view.size_ = std::min(count, size_ - from);
    if (narrow_) {
      view.bytes_ += from;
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
  bool narrow_ = false;
  const char32_t* wide_ = nullptr;
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Characters held one after another: as they are, or, once there are many and all lie below 256,
// a byte each when asked (a line that a pass must see whole before it decides is held so).
class HeldChars {
 public:
  // `many`: from how many characters on they may be held a byte each.
  explicit HeldChars(std::size_t many) : many_(many), narrowAt_(many) {}

  std::size_t size() const { return narrow_ ? bytes_.size() : chars_.size(); }
  bool empty() const { return size() == 0; }
  char32_t operator[](std::size_t index) const {
    return narrow_ ? static_cast<unsigned char>(bytes_[index]) : chars_[index];
  }
  char32_t back() const { return (*this)[size() - 1]; }
  // [from, from + count) as they are, where they are held so; else empty.
  std::u32string_view AsTheyAre(std::size_t from, std::size_t count) const {
    return narrow_ ? std::u32string_view() : std::u32string_view(chars_).substr(from, count);
  }
  // All of them, read as characters.
  CharsView View() const {
    return narrow_ ? CharsView::OfBytes(bytes_) : CharsView(std::u32string_view(chars_));
  }
  void append(std::u32string_view piece);
  void clear();  // (held as they are again)
  // Many, all below 256: from now on a byte each, until a wider character comes or few are left.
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
    char32_t block[Block];
    for (std::size_t at = from; at < from + count; at += Block) {
      const std::size_t length = std::min(Block, from + count - at);
      for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<unsigned char>(bytes_[at + i]);
      take(std::u32string_view(block, length));
    }
  }

 private:
  void Widen();

  const std::size_t many_;
  bool narrow_ = false;
  Text chars_;
  std::string bytes_;
  std::size_t narrowAt_;  // held as they are, they are looked at again at this size
};

}  // namespace sorvane
