/*
 * Reads and edits text that is held either as full characters or as one byte each, with characters
 * too wide for a byte kept in a list sorted by place. Only Compact moves to bytes; append and
 * erase_front may move back through Widen, and clear also ends the byte form. Places in the list
 * keep counting from the first character ever held as a byte, so erasing at the front raises an
 * offset instead of renumbering the list.
 */
#include "text/heldchars.h"

namespace sorvane {

const CharsView::Apart* CharsView::FirstApartFrom(size_t index) const {
  return std::lower_bound(apart_, apart_ + apartCount_, first_ + index,
                          [](const Apart& apart, size_t at) { return apart.at < at; });
}

char32_t CharsView::ApartAt(size_t index) const {
  const Apart* apart = FirstApartFrom(index);
  return apart != apart_ + apartCount_ && apart->at == first_ + index ? apart->ch : 0;
}

size_t CharsView::find(char32_t ch, size_t from) const {
  if (from >= size_) return npos;
  if (!narrow_) return FindCharacter(std::u32string_view(wide_, size_), ch, from);
  // No byte can match such a character, so only the list is searched; it may run past the end of
  // this view, hence the bound on the place.
  if (!FitsInByte(ch)) {
    for (const Apart* apart = FirstApartFrom(from);
         apart != apart_ + apartCount_ && apart->at < first_ + size_; ++apart) {
      if (apart->ch == ch) return apart->at - first_;
    }
    return npos;
  }
  const std::string_view bytes(bytes_, size_);
  size_t hit = bytes.find(static_cast<char>(ch), from);
  // (a zero byte may hold the place of a character standing apart)
  while (ch == 0 && hit != npos && ApartAt(hit) != 0) hit = bytes.find('\0', hit + 1);
  return hit;
}

void CharsView::AppendTo(Text& out, size_t from, size_t count) const {
  if (!narrow_) {
    out.append(wide_ + from, count);
    return;
  }
  const size_t at = out.size();
  out.resize(at + count);
  // The cast keeps codes 128 to 255 from being sign-extended where char is signed.
  for (size_t i = 0; i < count; ++i) out[at + i] = static_cast<unsigned char>(bytes_[from + i]);
  for (const Apart* apart = FirstApartFrom(from);
       apart != apart_ + apartCount_ && apart->at < first_ + from + count; ++apart) {
    out[at + (apart->at - first_ - from)] = apart->ch;
  }
}

void HeldChars::Compact() {
  if (narrow_ || chars_.size() < narrowAt_) return;
  // Set before the test, so a text with too many wide characters is not counted again at each
  // call.
  narrowAt_ = 2 * chars_.size();  // (looked at again once twice as many have come)
  if (!FewApart(CountWiderThanBytes(chars_), chars_.size())) return;
  bytes_.assign(chars_.begin(), chars_.end());
  for (size_t i = 0; i < chars_.size(); ++i) {
    if (FitsInByte(chars_[i])) continue;
    apart_.push_back({i, chars_[i]});
    // The narrowing copy left the low byte here, 0x14 for U+2014; only a zero makes operator[]
    // consult the list.
    bytes_[i] = '\0';
  }
  Text().swap(chars_);
  erased_ = 0;
  narrow_ = true;
}

void HeldChars::append(std::u32string_view piece) {
  if (narrow_) {
    const size_t above = CountWiderThanBytes(piece);
    if (above > 0 && !FewApart(apart_.size() + above, bytes_.size() + piece.size())) Widen();
  }
  if (!narrow_) {
    chars_.append(piece);
    return;
  }
  const size_t at = bytes_.size();
  bytes_.resize(at + piece.size());
  for (size_t i = 0; i < piece.size(); ++i) {
    const char32_t ch = piece[i];
    // With 100 erased and 50 held, index 2 of the piece gets place 152.
    if (!FitsInByte(ch)) apart_.push_back({erased_ + at + i, ch});
    bytes_[at + i] = FitsInByte(ch) ? static_cast<char>(ch) : '\0';
  }
}

void HeldChars::resize(size_t count) {
  if (!narrow_) {
    chars_.resize(count);
    return;
  }
  bytes_.resize(count);
  while (!apart_.empty() && apart_.back().at >= erased_ + count) apart_.pop_back();
}

void HeldChars::erase_front(size_t count) {
  if (!narrow_) {
    chars_.erase(0, count);
    return;
  }
  bytes_.erase(0, count);
  erased_ += count;
  const auto gone =
      std::lower_bound(apart_.begin(), apart_.end(), erased_,
                       [](const CharsView::Apart& apart, size_t at) { return apart.at < at; });
  apart_.erase(apart_.begin(), gone);
  // A quarter of the starting size leaves a gap between the two switches, so small changes in
  // length do not flip the form.
  if (bytes_.size() < many_ / 4) Widen();  // (few are left: they are held as they are again)
}

void HeldChars::Widen() {
  chars_.resize(bytes_.size());
  for (size_t i = 0; i < bytes_.size(); ++i) chars_[i] = static_cast<unsigned char>(bytes_[i]);
  for (const CharsView::Apart& apart : apart_) chars_[apart.at - erased_] = apart.ch;
  // Comes last, since it empties the bytes and the list and resets the offset that the loops above
  // read.
  DropBytes();
  narrowAt_ = std::max(many_, 2 * chars_.size());
}

void HeldChars::DropBytes() {
  std::string().swap(bytes_);
  std::vector<CharsView::Apart>().swap(apart_);
  erased_ = 0;
  narrow_ = false;
}

size_t HeldChars::Find(char32_t ch, size_t from, size_t to) const {
  return View().substr(0, to).find(ch, from);
}

void HeldChars::clear() {
  Text().swap(chars_);
  DropBytes();
  narrowAt_ = many_;
}

}  // namespace sorvane
