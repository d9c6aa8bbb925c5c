// The header fields of a message or a part: how they are read from their lines, the parameters
// of a Content-Type or Content-Disposition, and the decoding of a field's value for display.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/charsets.h"
#include "text/text.h"

namespace sorvane::mail {

// The charsets a reader has opened, by label, kept open for the next part that names one:
// opening a charset loads its converter.
class Charsets {
 public:
  Charset& Named(const std::string& label);

 private:
  std::map<std::string, Charset> open_;
};

// One field, unfolded: its continuation lines joined to it with one blank.
struct HeaderField {
  std::string Name;   // as written
  std::string Value;  // the bytes after the colon, leading white space taken off
};

// Whether `line` (without its line break) begins a header field: a name of printable ASCII
// without blanks or colons, then a colon.
bool IsFieldLine(std::string_view line);

// Whether `line` continues the field before it: it begins with a blank or a tab.
bool IsContinuationLine(std::string_view line);

// Adds `line` to `fields`: a new field, or a continuation of the last one.
void AddHeaderLine(std::vector<HeaderField>& fields, std::string_view line);

// The value of the first field named `name` (any case), if there is one.
const std::string* FindField(const std::vector<HeaderField>& fields, std::string_view name);

// A Content-Type or Content-Disposition value: its first word and its parameters.
struct FieldParameters {
  std::string Value;  // "text/plain", "attachment": in lower case
  std::string Charset;
  std::string Boundary;
  std::string Format;        // "flowed"
  std::string DelSp;         // "yes"
  std::optional<Text> Name;  // `filename` or `name`, decoded
};

// Reads a field's value. Parameters in several sections or in a charset (`name*0*=`,
// `filename*=utf-8''Caf%C3%A9`) are joined and decoded; encoded words in a name are decoded.
FieldParameters ReadParameters(std::string_view value, Charsets& charsets);

// A field's value as it is shown: its bytes read as UTF-8 where they are well-formed, else in
// `charset` (the message's) when it is known, else each as its Windows-1252 character; then its
// encoded words decoded.
Text ShownValue(std::string_view value, const std::string& charset, Charsets& charsets);

// The encoded words of `text` decoded: words that only white space parts are joined, and words
// in one encoding are decoded together.
Text DecodeEncodedWords(const Text& text, Charsets& charsets);

// `bytes` as text in the charset `label`: none, US-ASCII or a charset that is not known are read
// by the UTF-8 rule.
Text DecodeInCharset(std::string_view bytes, const std::string& label, Charsets& charsets);

// The value of a hexadecimal digit, or -1 of any other character.
int HexValue(char ch);

// How an attachment's size is shown: "N bytes", "N KB", "N.N MB".
std::string ShownSize(std::uint64_t bytes);

}  // namespace sorvane::mail
