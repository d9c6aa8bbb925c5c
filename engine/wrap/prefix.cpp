// The prefix of a line: its leading blanks and tabs, its prestrings, and a list item's bullet or
// number with the blanks after it. A line's start is held until its prefix is known; the prefix
// then goes on at once, and the continuation prefix is made from it.
#include <optional>

#include "wrap/wrapparts.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

// A list item's number has at most this many digits.
constexpr std::size_t MostNumberDigits = 9;

bool IsAsciiLetterOrDigit(char32_t ch, bool digit) {
  if (digit) return ch >= U'0' && ch <= U'9';
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

// The characters that begin a bulleted list item: "*", "-", "+", the middle dot, the bullet
// and "o"; with `nested` the white bullet and the small square too.
bool IsBullet(char32_t ch, bool nested) {
  if (nested && (ch == U'\u25E6' || ch == U'\u25AA')) return true;
  return ch == U'*' || ch == U'-' || ch == U'+' || ch == U'\u00B7' || ch == U'\u2022' || ch == U'o';
}

// Where the prefix of a line ends (positions in the line): its leading blanks and tabs, the
// prestrings with the blanks behind each, and the list item's bullet or number with the blanks
// behind it.
struct ParsedPrefix {
  std::size_t leadEnd = 0;
  std::size_t quotedEnd = 0;
  std::size_t end = 0;
  std::size_t depth = 0;  // prestrings
};

// The end of a list item's marker that begins at `at`: a bullet, or digits or one letter
// followed by "." or ")". Nothing when there is none; `at` itself when the line's start so far
// ends before the marker would.
std::optional<std::size_t> MarkerEnd(View head, std::size_t at, bool nestedBullets) {
  const char32_t first = head[at];
  if (IsBullet(first, nestedBullets)) return at + 1;
  std::size_t end = at;
  if (IsAsciiLetterOrDigit(first, true)) {
    while (end < head.size() && IsAsciiLetterOrDigit(head[end], true) &&
           end - at <= MostNumberDigits) {
      ++end;
    }
    if (end - at > MostNumberDigits) return std::nullopt;
  } else if (IsAsciiLetterOrDigit(first, false)) {
    end = at + 1;
  } else {
    return std::nullopt;
  }
  if (end == head.size()) return at;
  if (head[end] != U'.' && head[end] != U')') return std::nullopt;
  return end + 1;
}

// The prefix of the line that begins with `head`; nothing while what follows `head` may still
// change it. At the line's end (`atEnd`) what there is decides.
std::optional<ParsedPrefix> ParsePrefix(View head, View prestring, bool nestedBullets, bool atEnd) {
  const std::size_t n = head.size();
  ParsedPrefix parsed;
  std::size_t at = 0;
  while (at < n && IsLeadWhite(head[at])) ++at;
  parsed.leadEnd = at;
  while (!prestring.empty()) {
    const View rest = head.substr(at);
    if (rest.size() < prestring.size()) {
      if (!atEnd && prestring.substr(0, rest.size()) == rest) return std::nullopt;
      break;
    }
    if (rest.substr(0, prestring.size()) != prestring) break;
    at += prestring.size();
    ++parsed.depth;
    while (at < n && head[at] == Blank) ++at;
  }
  parsed.quotedEnd = at;
  parsed.end = at;
  if (at == n) return atEnd ? std::optional(parsed) : std::nullopt;
  const std::optional<std::size_t> marker = MarkerEnd(head, at, nestedBullets);
  if (!marker) return parsed;
  if (*marker == at || *marker == n) return atEnd ? std::optional(parsed) : std::nullopt;
  if (!IsLeadWhite(head[*marker])) return parsed;
  std::size_t end = *marker;
  while (end < n && IsLeadWhite(head[end])) ++end;
  if (end == n && !atEnd) return std::nullopt;
  parsed.end = end;
  return parsed;
}

}  // namespace

void WrapPass::HeadChar(char32_t ch) {
  head_.push_back(ch);
  const bool full = head_.size() >= limits_.heldChars;
  if (!IsLeadWhite(ch) || full) DecidePrefix(full);
}

void WrapPass::DecidePrefix(bool atEnd) {
  const std::optional<ParsedPrefix> parsed =
      ParsePrefix(head_, settings_.prestring, settings_.nestedBullets, atEnd);
  if (!parsed) return;
  inHead_ = false;
  Text head;
  head.swap(head_);
  const View line(head);
  depth_ = parsed->depth;
  leadEmpty_ = parsed->leadEnd == 0;

  const View first = line.substr(0, parsed->end);
  Emit(first);
  column_ = Advance(0, first);
  // Under a list item's marker and the blanks after it, blanks as wide.
  const View quoted = line.substr(0, parsed->quotedEnd);
  const std::size_t quotedCells = Advance(0, quoted);
  const View marker = line.substr(parsed->quotedEnd, parsed->end - parsed->quotedEnd);
  continuation_.assign(CrLf());
  continuation_.append(quoted);
  continuation_.append(Advance(quotedCells, marker) - quotedCells, Blank);
  continuationCells_ = Advance(quotedCells, marker);
  for (const char32_t ch : marker) {
    if (content_.size() < 4) content_.push_back(ch);
    if (!IsLeadWhite(ch)) hasContent_ = true;
  }

  verbatim_ =
      (settings_.keepsSignature && inSignature_ && depth_ == signatureDepth_) || LineIsKept();
  for (const char32_t ch : line.substr(parsed->end)) BodyChar(ch);
  // (the held start's room is kept for the next line)
  head_.swap(head);
  head_.clear();
}

}  // namespace sorvane
