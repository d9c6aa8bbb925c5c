/*
 * Keeps a run of characters in one of two buffers, at four bytes or one byte each; narrow_ tells
 * which is in use, and the other is empty. Only Compact moves to bytes, while append, erase_front
 * and clear can move back. Such a move frees the old buffer, so a view taken earlier must not be
 * used after it.
 */
#include "heldchars.h"

namespace sorvane {

size_t CharsView::find(char32_t ch, size_t from) const {
  if (from >= size_) return npos;
  if (!narrow_) return FindCharacter(std::u32string_view(wide_, size_), ch, from);
  // Without this test U+0141 would be cut to 0x41 and match an "A".
  if (ch >= 256) return npos;
  return std::string_view(bytes_, size_).find(static_cast<char>(ch), from);
}

void CharsView::AppendTo(Text& out, size_t from, size_t count) const {
  if (!narrow_) {
    out.append(wide_ + from, count);
    return;
  }
  const size_t at = out.size();
  out.resize(at + count);
  for (size_t i = 0; i < count; ++i) out[at + i] = static_cast<unsigned char>(bytes_[from + i]);
}

void HeldChars::Compact() {
  if (narrow_ || chars_.size() < narrowAt_) return;
  // Set before the scan, so that a failed one is not repeated at each call: after 1000 characters,
  // the next comes at 2000.
  narrowAt_ = 2 * chars_.size();  // (looked at again once twice as many have come)
  if (!FitsInBytes(chars_)) return;
  bytes_.assign(chars_.begin(), chars_.end());
  Text().swap(chars_);
  narrow_ = true;
}

void HeldChars::append(std::u32string_view piece) {
  if (narrow_ && !FitsInBytes(piece)) Widen();
  if (!narrow_) {
    chars_.append(piece);
    return;
  }
  const size_t at = bytes_.size();
  bytes_.resize(at + piece.size());
  for (size_t i = 0; i < piece.size(); ++i) bytes_[at + i] = static_cast<char>(piece[i]);
}

void HeldChars::resize(size_t count) {
  if (narrow_) {
    bytes_.resize(count);
  } else {
    chars_.resize(count);
  }
}

void HeldChars::erase_front(size_t count) {
  if (!narrow_) {
    chars_.erase(0, count);
    return;
  }
  bytes_.erase(0, count);
  if (bytes_.size() < many_ / 4) Widen();  // (few are left: they are held as they are again)
}

void HeldChars::Widen() {
  chars_.assign(bytes_.begin(), bytes_.end());
  // Where char is signed, 0xE9 was copied as 0xFFFFFFE9; the cast restores it.
  for (char32_t& ch : chars_) ch = static_cast<unsigned char>(ch);
  std::string().swap(bytes_);
  narrow_ = false;
  narrowAt_ = std::max(many_, 2 * chars_.size());
}

size_t HeldChars::Find(char32_t ch, size_t from, size_t to) const {
  return View().substr(0, to).find(ch, from);
}

void HeldChars::clear() {
  Text().swap(chars_);
  std::string().swap(bytes_);
  narrow_ = false;
  narrowAt_ = many_;
}

}  // namespace sorvane
