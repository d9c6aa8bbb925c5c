// The HTML scanner: cuts the page into lines, renders each tag, replaces character references
// and joins the lines into the result. Every pass builds its output as it goes and never looks
// at text that a replacement brought in, so the work grows with the length of the page.
#include "html.h"

#include <optional>
#include <string_view>

#include "hexcodes.h"
#include "tags.h"

namespace sorvane {
namespace {

// The most characters between "&#" and ";" that the numeric pass reads.
constexpr size_t MaxNumericReferenceDigits = 3;
// The longest name between "&" and ";" that is looked up.
constexpr size_t MaxReferenceNameLength = 10;

using View = std::u32string_view;

bool IsHexMark(char32_t ch) {
  return ch == U'x' || ch == U'X';
}

// The number written in a short numeric reference: blanks are passed over, a sign may lead,
// "x" makes it hexadecimal, and reading stops at the first character that cannot go on;
// no digit at all gives 0.
long long ShortReferenceNumber(View digits) {
  long long number = 0;
  int base = 10;
  bool negative = false;
  bool started = false;  // a sign, an "x" or a digit has been read
  for (char32_t ch : digits) {
    if (ch == Blank) continue;
    if (!started && (ch == U'-' || ch == U'+')) {
      negative = ch == U'-';
    } else if (!started && base == 10 && IsHexMark(ch)) {
      base = 16;
    } else if (const int value = DigitValue(ch, base); value >= 0) {
      number = number * base + value;
    } else {
      break;
    }
    started = true;
  }
  return negative ? -number : number;
}

// A name that is "#" and a decimal number, or "#x" and a hexadecimal one; -1 for any other.
long long NumberName(View name) {
  if (name.size() < 2 || name[0] != U'#') return -1;
  const bool hex = IsHexMark(name[1]);
  const int base = hex ? 16 : 10;
  const size_t first = hex ? 2 : 1;
  if (first == name.size()) return -1;
  long long number = 0;
  for (size_t i = first; i < name.size(); ++i) {
    const int value = DigitValue(name[i], base);
    if (value < 0) return -1;
    number = number * base + value;
  }
  return number;
}

// What a numeric reference's body gives: the character with its number, when that names one.
std::optional<Text> NumericReplacement(View digits) {
  const long long code = ShortReferenceNumber(digits);
  if (!IsScalarValue(code)) return std::nullopt;
  return Text(1, CharacterWithCode(code));
}

// The first ";" at or after a position, for positions that only move forward.
class SemicolonFinder {
 public:
  explicit SemicolonFinder(const Text& text) : text_(text) {}
  size_t From(size_t position) {
    if (!found_ || (at_ != Text::npos && at_ < position)) {
      at_ = text_.find(U';', position);
      found_ = true;
    }
    return at_;
  }

 private:
  const Text& text_;
  size_t at_ = 0;
  bool found_ = false;
};

// Replaces the references of `line`: `opener`, a body of at most `maxLength` characters and the
// first ";" after the opener. `replace` gives what takes the place of a reference with that
// body, or nothing to leave it. A reference left, or one with a longer body, stays as it is and
// the search goes on just after its "&"; behind an opener without a ";" the line stays as it is.
// Text that a replacement brings in is not searched again.
template <typename Replace>
Text ReplaceReferences(const Text& line, View opener, size_t maxLength, const Replace& replace) {
  Text out;
  SemicolonFinder semicolons(line);
  size_t at = 0;
  for (;;) {
    const size_t amp = line.find(opener, at);
    if (amp == Text::npos) break;
    const size_t body = amp + opener.size();
    const size_t semicolon = semicolons.From(body);
    if (semicolon == Text::npos) break;
    if (semicolon - body <= maxLength) {
      if (const std::optional<Text> replacement =
              replace(View(line).substr(body, semicolon - body))) {
        out.append(line, at, amp - at);
        out += *replacement;
        at = semicolon + 1;
        continue;
      }
    }
    out.append(line, at, amp + 1 - at);
    at = amp + 1;
  }
  out.append(line, at);
  return out;
}

class Scanner {
 public:
  Scanner(const Text& source, bool tagsShown, const CharacterNameTable& table)
      : source_(source), tagsShown_(tagsShown), table_(table) {}

  Text Run() {
    Text output;
    for (;;) {
      Text line = ReadLine();
      lineSeparator_.assign(1, Blank);
      state_.TableJustStarted = false;
      line = ScanTags(line);
      // Numeric references first: an "&" that one gives can begin a named reference.
      line = ReplaceReferences(line, U"&#", MaxNumericReferenceDigits, NumericReplacement);
      line = ReplaceReferences(line, U"&", MaxReferenceNameLength,
                               [this](View name) { return std::optional(NamedReplacement(name)); });
      if (!state_.InScript) {
        if (!line.empty()) line += lineSeparator_;
        output += line;
      } else if (line == U"{JAVASCRIPT}") {
        output += CrLf() + line + CrLf();
      }
      if (endReached_) break;
    }
    if (!output.empty() && output.back() == Cr) output.pop_back();
    while (!output.empty() && output.back() == Blank) output.pop_back();
    return output;
  }

 private:
  // The next source line without its break and without the blanks at both of its ends. A line
  // ends at a line feed; a CR directly before it belongs to the break.
  Text ReadLine() {
    size_t start = next_;
    size_t end = FindCharacter(source_, Lf, next_);
    if (end == Text::npos) {
      end = next_ = source_.size();
      endReached_ = true;
    } else {
      next_ = end + 1;
      if (end > start && source_[end - 1] == Cr) --end;
    }
    while (start < end && source_[start] == Blank) ++start;
    while (end > start && source_[end - 1] == Blank) --end;
    return source_.substr(start, end - start);
  }

  // Renders every tag of the line. A tag without its ">" on the line takes in the following
  // source lines, each behind one blank, until its ">" comes; at the end of the page the "<"
  // and the rest stay as text.
  Text ScanTags(Text& line) {
    Text done;
    size_t at = 0;
    for (;;) {
      const size_t open = line.find(U'<', at);
      if (open == Text::npos) break;
      size_t close = line.find(U'>', open + 1);
      while (close == Text::npos && !endReached_) {
        const size_t searched = line.size();
        line += Blank;
        line += ReadLine();
        close = line.find(U'>', searched);
      }
      if (close == Text::npos) break;
      const Text tagText = InLowerCase(View(line).substr(open + 1, close - open - 1));
      const RenderedTag rendered = RenderTag(tagText, state_, tagsShown_);
      done.append(line, at, open - at);
      done += rendered.Replacement;
      at = close + 1;
      if (rendered.Indent) {
        while (at < line.size() && line[at] == Blank) ++at;
        done.append(static_cast<size_t>(state_.ListLevel), Tab);
      }
      if (rendered.EndsLine) lineSeparator_.clear();
    }
    done.append(line, at);
    return done;
  }

  // The table's value; else the character that a numeric name gives; else a no-break space,
  // or a readable marker when tags are shown.
  Text NamedReplacement(View name) const {
    if (auto value = LookupCharacterName(table_, Text(name))) return std::move(*value);
    if (const long long code = NumberName(name); IsScalarValue(code)) {
      return Text(1, CharacterWithCode(code));
    }
    return tagsShown_ ? U"{SIGN: " + Text(name) + U"}" : Text(1, AnsiChar(160));
  }

  const Text& source_;
  const bool tagsShown_;
  const CharacterNameTable& table_;
  TagRenderState state_;
  Text lineSeparator_ = U" ";
  size_t next_ = 0;  // the first character of the next source line
  bool endReached_ = false;
};

}  // namespace

Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table) {
  return Scanner(source, tagsShown, table).Run();
}

void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table) {
  if (store.HexOption == "X") DecodeHexCodesHtml(text);
  text = HtmlToText(text, store.ShowTagsOption == "y", table);
}

}  // namespace sorvane
