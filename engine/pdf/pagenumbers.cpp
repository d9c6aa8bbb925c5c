// Page-number lines: "12", "- 12 -", "Page 12", "12 / 40", "Page 12 of 40", or a Roman numeral
// in any of these forms, and the runs of them that grow in number.
#include "pdf/pdfparts.h"
#include "text/ascii.h"

namespace sorvane {
namespace {

// A number too long to be a page's: counted as this.
constexpr std::uint64_t LargestNumber = 999999999999;

// The 0 for any other character also ends the count of letters in ReadRoman.
int RomanDigit(char32_t ch) {
  switch (AsciiLower(ch)) {
    case U'i':
      return 1;
    case U'v':
      return 5;
    case U'x':
      return 10;
    case U'l':
      return 50;
    case U'c':
      return 100;
    case U'd':
      return 500;
    case U'm':
      return 1000;
    default:
      return 0;
  }
}

// `value` as a Roman numeral in small letters.
Text RomanNumeral(std::uint64_t value) {
  // Greatest first with the pairs in between, so taking the greatest part that fits gives the
  // usual spelling: 94 goes as 90 and 4, "xciv".
  static constexpr struct {
    std::uint64_t value;
    std::u32string_view letters;
  } parts[] = {{1000, U"m"}, {900, U"cm"}, {500, U"d"}, {400, U"cd"}, {100, U"c"},
               {90, U"xc"},  {50, U"l"},   {40, U"xl"}, {10, U"x"},   {9, U"ix"},
               {5, U"v"},    {4, U"iv"},   {1, U"i"}};
  Text numeral;
  for (const auto& part : parts) {
    while (value >= part.value) {
      numeral.append(part.letters);
      value -= part.value;
    }
  }
  return numeral;
}

// A Roman numeral at the start of `text`, all in small or all in capital letters, read off.
bool ReadRoman(std::u32string_view& text, std::uint64_t& value) {
  std::size_t count = 0;
  while (count < text.size() && RomanDigit(text[count]) > 0) ++count;
  // (a word that merely begins with such letters is none)
  if (count == 0 || (count < text.size() && text[count] != Blank && text[count] != Tab &&
                     text[count] != U'-' && text[count] != U'\u2013' && text[count] != U'/')) {
    return false;
  }
  const std::u32string_view numeral = text.substr(0, count);
  bool small = true;
  bool capital = true;
  value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    small = small && numeral[k] >= U'a';
    capital = capital && numeral[k] < U'a';
    const int digit = RomanDigit(numeral[k]);
    const int after = k + 1 < count ? RomanDigit(numeral[k + 1]) : 0;
    // A digit smaller than the next is taken away. The unsigned value may wrap on the way and
    // comes back: "iv" is 0 - 1, then + 5, which gives 4.
    value = digit < after ? value - static_cast<std::uint64_t>(digit)
                          : value + static_cast<std::uint64_t>(digit);
  }
  if (!small && !capital) return false;
  if (value == 0 || value >= 4000) return false;
  Text lowered;
  for (const char32_t ch : numeral) lowered.push_back(AsciiLower(ch));
  // The sum alone would let odd spellings through: "iiii" adds up to 4, but 4 is written "iv", so
  // it is refused.
  if (lowered != RomanNumeral(value)) return false;
  text.remove_prefix(count);
  return true;
}

// Reads off the word only where all of it matches, so a caller can try another after a failure.
// What follows the word is left for the caller to test.
bool ReadWord(std::u32string_view& text, std::u32string_view lowerWord) {
  if (text.size() < lowerWord.size()) return false;
  for (std::size_t k = 0; k < lowerWord.size(); ++k) {
    if (AsciiLower(text[k]) != lowerWord[k]) return false;
  }
  text.remove_prefix(lowerWord.size());
  return true;
}

void SkipBlanks(std::u32string_view& text) {
  while (!text.empty() && (text.front() == Blank || text.front() == Tab)) text.remove_prefix(1);
}

}  // namespace

bool ReadDigits(std::u32string_view& text, std::uint64_t& value) {
  std::size_t count = 0;
  value = 0;
  while (count < text.size() && IsDigit(text[count])) {
    // Digits past the bound are still read off but no longer counted, so the value stays below
    // 10^13 and cannot overflow.
    if (value < LargestNumber) value = value * 10 + (text[count] - U'0');
    ++count;
  }
  text.remove_prefix(count);
  return count > 0;
}

PageNumber ReadPageNumber(std::u32string_view line, std::uint64_t& value) {
  // (most lines are told apart by their first character)
  const char32_t first = line.empty() ? U' ' : AsciiLower(line.front());
  // A new form of page number that begins with another character must be let through here too.
  if (!IsDigit(first) && first != U'-' && first != U'\u2013' && first != U'p' &&
      RomanDigit(first) == 0) {
    return PageNumber::None;
  }
  const bool dashes = line.size() >= 3 && (line.front() == U'-' || line.front() == U'\u2013') &&
                      line.back() == line.front();
  if (dashes) line = Trimmed(line.substr(1, line.size() - 2));
  if (ReadWord(line, U"page")) {
    // A blank must follow the word: "pages 12" and "page12" are no page numbers.
    if (line.empty() || (line.front() != Blank && line.front() != Tab)) return PageNumber::None;
    SkipBlanks(line);
  }
  PageNumber kind = PageNumber::Arabic;
  if (!ReadDigits(line, value)) {
    if (!ReadRoman(line, value)) return PageNumber::None;
    kind = PageNumber::Roman;
  }
  SkipBlanks(line);
  if (line.empty()) return kind;
  if (!ReadWord(line, U"/") && !ReadWord(line, U"of")) return PageNumber::None;
  SkipBlanks(line);
  std::uint64_t pages = 0;
  // The total must be of the same kind as the number, so "xii of 40" is none. Its value is not
  // compared: "12 / 5" still counts as 12.
  if (!(kind == PageNumber::Arabic ? ReadDigits(line, pages) : ReadRoman(line, pages))) {
    return PageNumber::None;
  }
  return line.empty() ? kind : PageNumber::None;
}

void PdfCopyPass::GrowRun(Run& run, std::size_t line, std::uint64_t number) {
  // Gaps are allowed, repeats are not: 3, 7, 12 is a run of three, while 5, 6, 6 starts again at
  // length 1 with the last line.
  run.length = run.started && number > run.last ? run.length + 1 : 1;
  run.started = true;
  run.last = number;
  // Two members are enough to keep: from the third on, each line is marked as it comes.
  if (run.length <= 2) run.members[run.length - 1] = line;
  if (run.length == 3) {
    Mark(run.members[0]);
    Mark(run.members[1]);
  }
  if (run.length >= 3) Mark(line);
}

// `line` counts as the held lines do, and npos stands for no neighbour. A removed line that has
// left the window is no longer found here.
bool PdfCopyPass::IsPageFurniture(std::size_t line) const {
  if (line == Text::npos) return false;
  if (line >= firstHeld_ && line - firstHeld_ < held_.size() && held_[line - firstHeld_].removed) {
    return true;
  }
  // (a run of two may still come to three)
  for (const Run* run : {&arabic_, &roman_}) {
    // This can change later: if the next number does not grow, the run starts again and these two
    // lines stop counting.
    if (run->length == 2 && (run->members[0] == line || run->members[1] == line)) return true;
  }
  return false;
}

}  // namespace sorvane
