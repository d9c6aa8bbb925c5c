// The character-name table file: records of a name and a value, comma-separated, that say which
// character each named reference of HTML stands for.
#include "html/charnames.h"

#include <algorithm>
#include <numeric>

#include "program/datafiles.h"

namespace sorvane {
namespace {

constexpr char32_t Comma = U',';
constexpr char32_t Quote = U'"';

bool IsLineEnd(char32_t ch) {
  return ch == Cr || ch == Lf;
}

using View = std::u32string_view;

// Reads the comma-separated fields of a table file one after another. Each field is a view into
// the text the reader was given.
class FieldReader {
 public:
  explicit FieldReader(const Text& text) : text_(text) {}

  // The next field, or false at the end of the file. An empty line holds no field; an empty
  // field is one that a comma announces or that stands between two commas.
  bool Next(View& field) {
    for (;;) {
      while (at_ < text_.size() && text_[at_] == Blank) ++at_;
      if (at_ == text_.size()) {
        if (!afterComma_) return false;
        afterComma_ = false;
        field = {};
        return true;
      }
      if (!afterComma_ && IsLineEnd(text_[at_])) {
        SkipLineEnd();
        continue;
      }
      break;
    }
    field = text_[at_] == Quote ? QuotedField() : PlainField();
    afterComma_ = false;
    if (at_ < text_.size()) {
      if (text_[at_] == Comma) {
        ++at_;
        afterComma_ = true;
      } else {
        SkipLineEnd();
      }
    }
    return true;
  }

 private:
  // A quoted field runs to the next double quote on its line (without one: to the end of the
  // line, so a missing quote costs one record and not the rest of the table); what follows the
  // closing quote up to the next comma or line end is dropped.
  View QuotedField() {
    const size_t open = at_;
    size_t close = open + 1;
    while (close < text_.size() && text_[close] != Quote && !IsLineEnd(text_[close])) ++close;
    at_ = close;
    if (close < text_.size() && text_[close] == Quote) {
      ++at_;
      while (at_ < text_.size() && text_[at_] != Comma && !IsLineEnd(text_[at_])) ++at_;
    }
    return View(text_).substr(open + 1, close - open - 1);
  }

  // A plain field runs to the next comma or line end, without its trailing blanks.
  View PlainField() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] != Comma && !IsLineEnd(text_[at_])) ++at_;
    size_t end = at_;
    while (end > start && text_[end - 1] == Blank) --end;
    return View(text_).substr(start, end - start);
  }

  // A line ends with CR LF, a bare LF or a bare CR.
  void SkipLineEnd() {
    if (at_ < text_.size() && text_[at_] == Cr) ++at_;
    if (at_ < text_.size() && text_[at_] == Lf) ++at_;
  }

  const Text& text_;
  size_t at_ = 0;
  bool afterComma_ = false;
};

// A value of two or more characters is a character code behind one skipped character: 0 to 255
// from the ANSI code page, above that the Unicode character of that number. A rest that is no
// decimal number, or a number that names no character, leaves the value as written.
Text ValueOf(View field) {
  if (field.size() < 2) return Text(field);
  constexpr long long AboveAnyCharacter = 0x110000;
  long long code = 0;
  for (size_t i = 1; i < field.size(); ++i) {
    const int digit = DigitValue(field[i], 10);
    if (digit < 0) return Text(field);
    if (code < AboveAnyCharacter) code = code * 10 + digit;
  }
  return IsScalarValue(code) ? Text(1, CharacterWithCode(code)) : Text(field);
}

// The value a record holds: none for a value field too long to name a character, or for a value
// with a control character other than TAB, which a page's text must not be able to send on.
std::optional<Text> HeldValueOf(View field) {
  if (field.size() > MaxValueFieldLength) return std::nullopt;
  Text value = ValueOf(field);
  const auto control = [](char32_t ch) {
    return (ch < 0x20 && ch != Tab) || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
  };
  if (std::any_of(value.begin(), value.end(), control)) return std::nullopt;
  return value;
}

}  // namespace

void ReadCharacterNames(CharacterNameTable& table, std::string_view fileBytes) {
  table = {};
  const Text text = DecodeBytes(fileBytes);
  // A record a line, as the file is written: room for them all at once.
  const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), Lf)) + 1;
  table.Names.reserve(lines);
  table.Values.reserve(lines);

  FieldReader reader(text);
  View name;
  View value;
  while (reader.Next(name)) {
    // A last record with a name and no value stands for an empty value.
    if (!reader.Next(value)) value = {};
    table.Names.emplace_back(name);
    table.Values.push_back(HeldValueOf(value));
  }
  table.Index.resize(table.Names.size());
  std::iota(table.Index.begin(), table.Index.end(), size_t{0});
  std::stable_sort(table.Index.begin(), table.Index.end(),
                   [&names = table.Names](size_t a, size_t b) { return names[a] < names[b]; });
}

bool LoadCharacterNames(CharacterNameTable& table,
                        const std::vector<std::string>& dataDirectories) {
  if (const auto bytes = ReadDataFile(CharacterNameFileName, dataDirectories)) {
    ReadCharacterNames(table, *bytes);
    return true;
  }
  table = {};
  return false;
}

std::optional<Text> LookupCharacterName(const CharacterNameTable& table, const Text& name) {
  if (const Text* value = FindCharacterName(table, name)) return *value;
  return std::nullopt;
}

const Text* FindCharacterName(const CharacterNameTable& table, std::u32string_view name) {
  // The first of the entries with this name, if there is one.
  const auto entry =
      std::lower_bound(table.Index.begin(), table.Index.end(), name,
                       [&names = table.Names](size_t index, std::u32string_view wanted) {
                         return std::u32string_view(names[index]) < wanted;
                       });
  if (entry == table.Index.end() || table.Names[*entry] != name) return nullptr;
  const std::optional<Text>& value = table.Values[*entry];
  return value ? &*value : nullptr;
}

}  // namespace sorvane
