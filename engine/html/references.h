// Character references in the text of an HTML line: "&#" and a number, or "&" and a name, each
// closed by ";", replaced by the character they stand for as the line comes in pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "html/charnames.h"
#include "text/text.h"

namespace sorvane {

// The most characters between "&#" and ";" that the numeric pass reads.
inline constexpr size_t MaxNumericReferenceDigits = 3;
// The longest name between "&" and ";" that is looked up.
inline constexpr size_t MaxReferenceNameLength = 10;

// Replaces the references of a line that comes in pieces: an opener, a body of a few characters
// and a ";". A reference is decided once the characters that can hold its ";" have come or the
// line has ended, so only those wait.
class ReferenceScanner {
 public:
  ReferenceScanner(std::u32string_view opener, size_t maxLength)
      : opener_(opener), maxLength_(maxLength) {}

  // Hands on `text` with its references replaced, but what waits for more of the line. `replace`
  // appends to its text what takes the place of a reference with a given body and returns true,
  // or returns false to leave the reference; `out` takes what is handed on.
  template <typename Replace, typename Out>
  void Take(std::u32string_view text, const Replace& replace, const Out& out);
  // The line has ended: what waits is decided and handed on.
  template <typename Replace, typename Out>
  void EndLine(const Replace& replace, const Out& out);
  bool Waiting() const { return !waiting_.empty(); }

 private:
  template <typename Replace, typename Out>
  size_t Decide(std::u32string_view text, bool lineEnd, const Replace& replace, const Out& out);

  std::u32string_view opener_;
  size_t maxLength_;
  Text waiting_;   // from the first "&" not yet decided on
  Text replaced_;  // what takes the place of a reference
};

// The character that a numeric reference's body gives, appended to `out`, when its number names
// one.
bool AppendNumericReplacement(std::u32string_view digits, Text& out);

// The number that a reference name of "#" and decimal digits, or "#x" and hexadecimal ones,
// stands for; -1 for any other name.
long long NumberName(std::u32string_view name);

// What a named reference's body gives, appended to `out`: the table's value; else the character
// that a numeric name ("#233", "#xE9") gives; else a no-break space, or a readable marker when
// tags are shown. Always true: every named reference is replaced.
bool AppendNamedReplacement(const CharacterNameTable& table, bool tagsShown,
                            std::u32string_view name, Text& out);

template <typename Replace, typename Out>
void ReferenceScanner::Take(std::u32string_view text, const Replace& replace, const Out& out) {
  if (waiting_.empty()) {
    const size_t rest = Decide(text, false, replace, out);
    if (rest < text.size()) waiting_.assign(text.substr(rest));
    return;
  }
  // Enough of the text is joined to what waits to decide on all of it; the rest is read where
  // it stands.
  const size_t waited = waiting_.size();
  const size_t joined = std::min(text.size(), opener_.size() + maxLength_ + 1);
  waiting_.append(text.substr(0, joined));
  const size_t rest = Decide(waiting_, false, replace, out);
  if (joined < text.size() && rest >= waited) {
    waiting_.clear();
    text.remove_prefix(rest - waited);
    const size_t restOfText = Decide(text, false, replace, out);
    if (restOfText < text.size()) waiting_.assign(text.substr(restOfText));
    return;
  }
  waiting_.erase(0, rest);
}

template <typename Replace, typename Out>
void ReferenceScanner::EndLine(const Replace& replace, const Out& out) {
  if (waiting_.empty()) return;
  Decide(waiting_, true, replace, out);
  waiting_.clear();
}

// Hands on `text` with its references replaced, up to the first opener that cannot be decided
// before more of the line has come; returns where that opener is (the text's size when there is
// none). A reference left, or one whose ";" lies further than `maxLength_` characters behind the
// opener or does not come at all, stays as it is and the search goes on just after its "&". Text
// that a replacement brings in is not searched again.
template <typename Replace, typename Out>
size_t ReferenceScanner::Decide(std::u32string_view text, bool lineEnd, const Replace& replace,
                                const Out& out) {
  constexpr size_t npos = std::u32string_view::npos;
  size_t at = 0;    // handed on up to here
  size_t from = 0;  // the search for an opener goes on here
  for (size_t amp = FindCharacter(text, opener_[0], from); amp != npos;
       amp = FindCharacter(text, opener_[0], from)) {
    const size_t body = amp + opener_.size();
    const size_t bodyEnd = body + maxLength_ + 1;  // (the ";" lies before this)
    if (!lineEnd && bodyEnd > text.size()) {
      out(text.substr(at, amp - at));
      return amp;
    }
    from = amp + 1;
    if (text.substr(amp, opener_.size()) != opener_) continue;
    const size_t semicolon =
        FindCharacter(text.substr(0, std::min(bodyEnd, text.size())), U';', body);
    if (semicolon == npos) continue;
    replaced_.clear();
    if (!replace(text.substr(body, semicolon - body), replaced_)) continue;
    out(text.substr(at, amp - at));
    out(replaced_);
    at = from = semicolon + 1;
  }
  out(text.substr(at));
  return text.size();
}

}  // namespace sorvane
