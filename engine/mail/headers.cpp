// The header fields of a message or a part.
#include "mail/headers.h"

#include <map>
#include <utility>

#include "bytes/charsets.h"
#include "hexcodes/decoder.h"
#include "text/ascii.h"

namespace sorvane::mail {
namespace {

bool IsBlankOrTab(char ch) {
  return ch == ' ' || ch == '\t';
}

// Takes CR as well as blanks and tabs off both ends, but no LF. What it returns points into the
// caller's text.
std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && (IsBlankOrTab(text.front()) || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (IsBlankOrTab(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// "%XX" codes of an extended parameter value as bytes; any other "%" stays.
std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must stand inside the text, so a "%4" at its very end stays as written. In "%C3"
    // the digits are 12 and 3, which give the byte 12 * 16 + 3 = 195.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  return bytes;
}

// One parameter as written: its name in lower case, without a section or a "*".
struct RawParameter {
  std::string Name;
  int Section = -1;  // -1: no section
  bool Extended = false;
  std::string Value;
};

// The parameters after the first ";" of `value`; `first` gets what stands before it.
std::vector<RawParameter> SplitParameters(std::string_view value, std::string& first) {
  std::vector<RawParameter> parameters;
  size_t i = 0;
  while (i < value.size() && value[i] != ';') ++i;
  first = AsciiLowered(TrimmedBlanks(value.substr(0, i)));
  while (i < value.size()) {
    // At the head of each round `i` stands on a ";": the scans below stop only there or at the end
    // of the value.
    ++i;  // the ";"
    const size_t nameBegin = i;
    while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
    std::string name = AsciiLowered(TrimmedBlanks(value.substr(nameBegin, i - nameBegin)));
    std::string text;
    if (i < value.size() && value[i] == '=') {
      ++i;
      while (i < value.size() && IsBlankOrTab(value[i])) ++i;
      if (i < value.size() && value[i] == '"') {
        // Inside quotes a ";" is text, and a backslash gives the character after it as it stands.
        // Without a closing quote the value runs to the end; what stands between the closing quote
        // and the next ";" is dropped.
        for (++i; i < value.size() && value[i] != '"'; ++i) {
          if (value[i] == '\\' && i + 1 < value.size()) ++i;
          text.push_back(value[i]);
        }
        while (i < value.size() && value[i] != ';') ++i;
      } else {
        const size_t begin = i;
        while (i < value.size() && value[i] != ';') ++i;
        text = TrimmedBlanks(value.substr(begin, i - begin));
      }
    }
    // A ";;" or a ";" at the end leaves an empty name.
    if (name.empty()) continue;
    RawParameter parameter;
    // The last "*" has to go before a section is looked for: "filename*0*" becomes "filename*0"
    // and Extended, then "filename" with Section 0.
    if (name.back() == '*') {
      parameter.Extended = true;
      name.pop_back();
    }
    const size_t star = name.rfind('*');
    // The size compared counts the star too, so a section has at most four digits and std::stoi
    // cannot overflow. "name*12345" stays a name of its own and does not match "name".
    if (star != std::string::npos && star + 1 < name.size() &&
        name.find_first_not_of("0123456789", star + 1) == std::string::npos &&
        name.size() - star <= 5) {
      parameter.Section = std::stoi(name.substr(star + 1));
      name.resize(star);
    }
    parameter.Name = std::move(name);
    parameter.Value = std::move(text);
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

// The value of the parameter `name`: its sections joined in order, an extended value
// ("charset'language'%XX") decoded in its charset.
std::optional<Text> JoinedParameter(const std::vector<RawParameter>& parameters,
                                    std::string_view name, Charsets& charsets) {
  // The map puts the sections in order however they were written, -1 ahead of 0, and emplace keeps
  // the first of two with the same number. Its pointers lead into `parameters`.
  std::map<int, const RawParameter*> sections;
  for (const RawParameter& parameter : parameters) {
    if (parameter.Name == name) sections.emplace(parameter.Section, &parameter);
  }
  if (sections.empty()) return std::nullopt;
  std::string charset;
  std::string bytes;
  bool extended = false;
  bool first = true;
  for (const auto& [section, parameter] : sections) {
    std::string_view value = parameter->Value;
    if (parameter->Extended) {
      extended = true;
      // Only the first section can name the charset, and only with both quotes. In
      // "utf-8''Caf%C3%A9" they stand at 5 and 6, so the charset is "utf-8" and "Caf%C3%A9" is
      // left to decode; quotes in later sections belong to the value.
      if (first) {
        const size_t quote = value.find('\'');
        const size_t second = quote == std::string_view::npos ? quote : value.find('\'', quote + 1);
        if (second != std::string_view::npos) {
          charset = value.substr(0, quote);
          value.remove_prefix(second + 1);
        }
      }
      bytes += PercentDecoded(value);
    } else {
      bytes += value;
    }
    first = false;
  }
  // Decoded once, after the sections are joined, so that a character whose bytes are split between
  // two sections is read whole. Encoded words are looked for only when no section was extended.
  if (extended) return DecodeInCharset(bytes, charset, charsets);
  return DecodeEncodedWords(DecodeInCharset(bytes, "", charsets), charsets);
}

// Gives the first match that has no section or is section 0, with no decoding. A parameter that is
// absent gives an empty string, the same as one that is empty.
std::string TextParameter(const std::vector<RawParameter>& parameters, std::string_view name) {
  for (const RawParameter& parameter : parameters) {
    if (parameter.Name == name && parameter.Section < 1) return parameter.Value;
  }
  return {};
}

}  // namespace

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The name stops at a blank, so "Subject : x" is no field line, and neither is a line that begins
// with its colon. Bytes above 0x7F fail one of the two comparisons whether char is signed or not.
bool IsFieldLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] > ' ' && line[i] < 0x7F && line[i] != ':') ++i;
  return i > 0 && i < line.size() && line[i] == ':';
}

bool IsContinuationLine(std::string_view line) {
  return !line.empty() && IsBlankOrTab(line.front());
}

// A line that is no continuation must hold a colon; Reader::HeaderLine makes sure of it with
// IsFieldLine.
void AddHeaderLine(std::vector<HeaderField>& fields, std::string_view line) {
  if (IsContinuationLine(line)) {
    if (fields.empty()) return;
    std::string& value = fields.back().Value;
    const std::string_view more = TrimmedBlanks(line);
    if (more.empty()) return;
    // No blank is put before the first text: "Subject:" followed by " Hello" gives "Hello".
    if (!value.empty()) value.push_back(' ');
    value += more;
    return;
  }
  const size_t colon = line.find(':');
  HeaderField field;
  field.Name = line.substr(0, colon);
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && IsBlankOrTab(value.front())) value.remove_prefix(1);
  field.Value = value;
  fields.push_back(std::move(field));
}

// `name` must be given in lower case, since only the field's own name is lowered. The pointer
// leads into `fields` and does not outlast a change to them.
const std::string* FindField(const std::vector<HeaderField>& fields, std::string_view name) {
  for (const HeaderField& field : fields) {
    if (AsciiLowered(field.Name) == name) return &field.Value;
  }
  return nullptr;
}

// The reference stays good while other labels are added, as a std::map does not move its entries.
// Labels are compared as written, so "UTF-8" and "utf-8" are two entries.
Charset& Charsets::Named(const std::string& label) {
  auto found = open_.find(label);
  if (found == open_.end()) found = open_.emplace(label, Charset(label)).first;
  return found->second;
}

FieldParameters ReadParameters(std::string_view value, Charsets& charsets) {
  FieldParameters result;
  // This call also fills `result.Value` with what stands before the first ";".
  const std::vector<RawParameter> parameters = SplitParameters(value, result.Value);
  result.Charset = TextParameter(parameters, "charset");
  result.Boundary = TextParameter(parameters, "boundary");
  // Format and DelSp are lowered for comparing; the boundary keeps its case, because MIME
  // boundaries are case-sensitive.
  result.Format = AsciiLowered(TextParameter(parameters, "format"));
  result.DelSp = AsciiLowered(TextParameter(parameters, "delsp"));
  result.Name = JoinedParameter(parameters, "filename", charsets);
  if (!result.Name) result.Name = JoinedParameter(parameters, "name", charsets);
  return result;
}

Text DecodeInCharset(std::string_view bytes, const std::string& label, Charsets& charsets) {
  // (UTF-8 by the text model's own decoder, which reads stray bytes the same way)
  if (label.empty() || NamesUsAscii(label) || EncodingOfLabel(label) == "utf-8") {
    return DecodeUtf8(bytes);
  }
  Charset& charset = charsets.Named(label);
  if (!charset.Known()) return DecodeUtf8(bytes);
  return charset.Decode(bytes);
}

Text ShownValue(std::string_view value, const std::string& charset, Charsets& charsets) {
  Text text;
  // Well-formed UTF-8 wins even over a charset the message names. A lone byte E9 is not
  // well-formed; with no usable charset it is shown as "é".
  if (IsValidUtf8(value)) {
    text = DecodeUtf8(value);
  } else if (!charset.empty() && !NamesUsAscii(charset) && charsets.Named(charset).Known()) {
    text = charsets.Named(charset).Decode(value);
  } else {
    text = charsets.Named("windows-1252").Decode(value);
  }
  return DecodeEncodedWords(text, charsets);
}

Text DecodeEncodedWords(const Text& text, Charsets& charsets) {
  if (text.find(U"=?") == Text::npos) return text;
  const CharsView view(text);
  Text out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find(U"=?", pos);
    if (start == Text::npos) break;
    bool ranOut = false;
    std::optional<hexcodes::EncodedWord> word = hexcodes::EncodedWordAt(view, start, ranOut);
    // Where no word can be read, the "=?" itself is copied and the search goes on behind it, so
    // each round moves forward.
    if (!word || !word->Bytes || !charsets.Named(word->Label).Known()) {
      out.append(text, pos, start + 2 - pos);
      pos = start + 2;
      continue;
    }
    out.append(text, pos, start - pos);
    // the run of words from here that white space alone parts, in groups of one encoding
    std::string encoding = charsets.Named(word->Label).Encoding();
    std::string label = word->Label;
    std::string bytes = *word->Bytes;
    size_t end = word->End;
    // Bytes are gathered before they are decoded, so a character split between words comes out
    // whole: C3 ending one word and A9 beginning the next give "é". White space is dropped only
    // between two readable words; after the last one `end` still stands before it, and it is
    // copied later.
    while (true) {
      size_t next = end;
      while (next < text.size() && (text[next] == Blank || text[next] == Tab)) ++next;
      std::optional<hexcodes::EncodedWord> following;
      if (next < text.size()) following = hexcodes::EncodedWordAt(view, next, ranOut);
      if (!following || !following->Bytes || !charsets.Named(following->Label).Known()) break;
      // Encodings are compared, not labels, so two labels of one encoding share a group. A change
      // decodes the group so far and begins another.
      if (charsets.Named(following->Label).Encoding() != encoding) {
        out += DecodeInCharset(bytes, label, charsets);
        encoding = charsets.Named(following->Label).Encoding();
        label = following->Label;
        bytes.clear();
      }
      bytes += *following->Bytes;
      end = following->End;
    }
    out += DecodeInCharset(bytes, label, charsets);
    pos = end;
  }
  out.append(text, pos);
  return out;
}

// Kilobytes are rounded up: 1025 bytes are shown as "2 KB", and one byte less than a megabyte as
// "1024 KB". Megabytes are rounded to the nearest tenth: 1572864 bytes give 15 tenths, "1.5 MB".
std::string ShownSize(std::uint64_t bytes) {
  constexpr std::uint64_t Kilo = 1024;
  if (bytes < Kilo) return std::to_string(bytes) + " bytes";
  if (bytes < Kilo * Kilo) return std::to_string((bytes + Kilo - 1) / Kilo) + " KB";
  // tenths of a megabyte, rounded to the nearest
  const std::uint64_t tenths = (bytes * 10 + Kilo * Kilo / 2) / (Kilo * Kilo);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

}  // namespace sorvane::mail
