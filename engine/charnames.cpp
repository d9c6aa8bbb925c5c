// The character-name table file: records of a name and a value, comma-separated, that say which
// character each named reference of HTML stands for.
#include "charnames.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "datafiles.h"

namespace sorvane {
namespace {

constexpr char32_t Comma = U',';
constexpr char32_t Quote = U'"';

bool IsLineEnd(char32_t ch) {
  return ch == Cr || ch == Lf;
}

// Reads the comma-separated fields of a table file one after another.
class FieldReader {
 public:
  explicit FieldReader(const Text& text) : text_(text) {}

  // The next field, or false at the end of the file. An empty line holds no field; an empty
  // field is one that a comma announces or that stands between two commas.
  bool Next(Text& field) {
    for (;;) {
      while (at_ < text_.size() && text_[at_] == Blank) ++at_;
      if (at_ == text_.size()) {
        if (!afterComma_) return false;
        afterComma_ = false;
        field.clear();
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
  Text QuotedField() {
    const size_t open = at_;
    size_t close = open + 1;
    while (close < text_.size() && text_[close] != Quote && !IsLineEnd(text_[close])) ++close;
    at_ = close;
    if (close < text_.size() && text_[close] == Quote) {
      ++at_;
      while (at_ < text_.size() && text_[at_] != Comma && !IsLineEnd(text_[at_])) ++at_;
    }
    return text_.substr(open + 1, close - open - 1);
  }

  // A plain field runs to the next comma or line end, without its trailing blanks.
  Text PlainField() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] != Comma && !IsLineEnd(text_[at_])) ++at_;
    size_t end = at_;
    while (end > start && text_[end - 1] == Blank) --end;
    return text_.substr(start, end - start);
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
Text ValueOf(const Text& field) {
  if (field.size() < 2) return field;
  constexpr long long AboveAnyCharacter = 0x110000;
  long long code = 0;
  for (size_t i = 1; i < field.size(); ++i) {
    const int digit = DigitValue(field[i], 10);
    if (digit < 0) return field;
    if (code < AboveAnyCharacter) code = code * 10 + digit;
  }
  return IsScalarValue(code) ? Text(1, CharacterWithCode(code)) : field;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

void ReadCharacterNames(CharacterNameTable& table, std::string_view fileBytes) {
  table = {};
  const Text text = DecodeBytes(fileBytes);
  FieldReader reader(text);
  Text name;
  Text value;
  while (reader.Next(name)) {
    // A last record with a name and no value stands for an empty value.
    if (!reader.Next(value)) value.clear();
    table.Index.emplace(name, table.Names.size());  // a name met again keeps its first entry
    table.Names.push_back(name);
    table.Values.push_back(ValueOf(value));
  }
}

bool LoadCharacterNames(CharacterNameTable& table,
                        const std::vector<std::string>& dataDirectories) {
  const std::optional<std::string> file = FindDataFile(CharacterNameFileName, dataDirectories);
  std::string bytes;
  if (file.has_value() && ReadFile(*file, bytes)) {
    ReadCharacterNames(table, bytes);
    return true;
  }
  table = {};
  return false;
}

std::optional<Text> LookupCharacterName(const CharacterNameTable& table, const Text& name) {
  const auto entry = table.Index.find(name);
  if (entry == table.Index.end()) return std::nullopt;
  return table.Values[entry->second];
}

}  // namespace sorvane
