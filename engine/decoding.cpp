// Decoding a file's bytes: the byte-order mark, a forced charset, the charset a page declares,
// and UTF-8 with Windows-1252 for every byte outside a well-formed sequence.
#include "decoding.h"

#include <array>
#include <set>

#include "charsets.h"

namespace sorvane {
namespace {

struct ByteOrderMark {
  std::string_view Bytes;
  std::string_view Label;
};

// UTF-32 LE's mark begins with UTF-16 LE's, so it is looked for first.
constexpr std::array<ByteOrderMark, 5> ByteOrderMarks = {{
    {std::string_view("\xEF\xBB\xBF", 3), "utf-8"},
    {std::string_view("\xFF\xFE\0\0", 4), "utf-32le"},
    {std::string_view("\0\0\xFE\xFF", 4), "utf-32be"},
    {std::string_view("\xFF\xFE", 2), "utf-16le"},
    {std::string_view("\xFE\xFF", 2), "utf-16be"},
}};

// A page declares its charset within this many bytes, as browsers look for it.
constexpr size_t DeclarationWindow = 1024;

constexpr std::string_view MetaOpening = "<meta";

Text DecodeIn(Charset& charset, std::string_view bytes) {
  // The program's own UTF-8 reader is the one every other text goes through.
  if (charset.Encoding() == "utf-8") return DecodeUtf8(bytes);
  return charset.Decode(bytes);
}

// The ASCII white space of HTML.
constexpr const char* Blanks = " \t\n\f\r";

constexpr bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

constexpr bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

constexpr char Lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = Lower(ch);
  return lower;
}

// Whether `text` holds `lowerWord` at `at`, in any case.
bool HoldsWordAt(std::string_view text, size_t at, std::string_view lowerWord) {
  if (text.size() - at < lowerWord.size()) return false;
  for (size_t i = 0; i < lowerWord.size(); ++i) {
    if (Lower(text[at + i]) != lowerWord[i]) return false;
  }
  return true;
}

// The charset named in a content attribute's value ("text/html; charset=koi8-r"): after the
// word "charset", blanks, "=" and blanks, a value in quotes or up to a blank or ";". None when
// no "charset" there is followed by "=", or its value is empty or its quote not closed.
std::optional<std::string> CharsetInContent(std::string_view content) {
  size_t at = 0;
  for (;;) {
    size_t word = std::string_view::npos;
    for (size_t i = at; i < content.size(); ++i) {
      if (HoldsWordAt(content, i, "charset")) {
        word = i;
        break;
      }
    }
    if (word == std::string_view::npos) return std::nullopt;
    at = word + 7;
    while (at < content.size() && IsSpace(content[at])) ++at;
    if (at < content.size() && content[at] == '=') break;
  }
  ++at;
  while (at < content.size() && IsSpace(content[at])) ++at;
  if (at == content.size()) return std::nullopt;
  if (content[at] == '"' || content[at] == '\'') {
    const size_t close = content.find(content[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(content.substr(at + 1, close - at - 1));
  }
  size_t end = at;
  while (end < content.size() && !IsSpace(content[end]) && content[end] != ';') ++end;
  return std::string(content.substr(at, end - at));
}

struct Attribute {
  std::string Name;  // in lower case
  std::string Value;
};

// Reads the tags of the first bytes of a page the way a browser looks for a declared charset
// before it parses the page: comments and other tags are stepped over whole, so that a
// `<meta>` in a comment or in an attribute value counts for nothing, and a tag that the window
// cuts off ends the search.
class DeclarationScan {
 public:
  explicit DeclarationScan(std::string_view bytes) : text_(bytes.substr(0, DeclarationWindow)) {}

  DeclaredCharset Run() {
    DeclaredCharset declared;
    while (at_ < text_.size() && !declared.Label) {
      if (text_[at_] != '<') {
        ++at_;
        continue;
      }
      if (!StepOverMarkup(declared)) break;
    }
    return declared;
  }

 private:
  // Steps over the markup that begins with the "<" here, noting in `declared` what a `<meta>`
  // declares. False when the markup does not end within the window.
  bool StepOverMarkup(DeclaredCharset& declared) {
    // A comment ends at the first "-->" whose ">" comes after its "<" ("<!-->" is one).
    if (HoldsWordAt(text_, at_, "<!--")) return SkipPast("-->", at_ + 2);
    if (StartsMeta()) return ReadMeta(declared);
    if (StartsTag()) {
      // Another tag: its name, then its attributes, read only to find where it ends.
      while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != '>') ++at_;
      Attribute ignored;
      bool ended = false;
      while (!ended && NextAttribute(ignored, ended)) {
      }
      return ended;
    }
    if (HoldsWordAt(text_, at_, "<!") || HoldsWordAt(text_, at_, "</") ||
        HoldsWordAt(text_, at_, "<?")) {
      return SkipPast(">", at_ + 2);
    }
    ++at_;  // a "<" that begins no markup
    return true;
  }

  // Moves past the first `end` from `from` on; false when there is none.
  bool SkipPast(std::string_view end, size_t from) {
    const size_t found = text_.find(end, from);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  // Whether a `<meta>` tag begins here: the name and a blank or "/" after it.
  bool StartsMeta() const {
    const size_t after = at_ + MetaOpening.size();
    return HoldsWordAt(text_, at_, MetaOpening) && after < text_.size() &&
           (IsSpace(text_[after]) || text_[after] == '/');
  }

  // Whether a start tag ("<" and a letter) or an end tag ("</" and a letter) begins here.
  bool StartsTag() const {
    const size_t name = at_ + 1 < text_.size() && text_[at_ + 1] == '/' ? at_ + 2 : at_ + 1;
    return name < text_.size() && IsAsciiLetter(text_[name]);
  }

  // Reads a `<meta>` to its ">". The first charset declared that is known goes into
  // `declared.Label`; the first that is not, into `declared.FirstUnknown`. False when the tag
  // does not end within the window.
  bool ReadMeta(DeclaredCharset& declared) {
    at_ += MetaOpening.size();
    std::optional<std::string> label;
    if (!ReadMetaAttributes(label)) return false;
    if (!label) return true;
    if (Charset(*label).Known()) {
      declared.Label = std::move(label);
    } else if (declared.FirstUnknown.empty()) {
      declared.FirstUnknown = *label;
    }
    return true;
  }

  // The attributes of a `<meta>` up to its ">"; `label` gets the charset they declare, if any.
  // False when the tag does not end within the window.
  bool ReadMetaAttributes(std::optional<std::string>& label) {
    std::set<std::string> seen;  // only the first attribute of a name counts
    bool contentTypePragma = false;
    std::optional<std::string> fromCharset;
    std::optional<std::string> fromContent;
    Attribute attribute;
    bool ended = false;
    while (NextAttribute(attribute, ended)) {
      if (!seen.insert(attribute.Name).second) continue;
      if (attribute.Name == "http-equiv") {
        contentTypePragma = Lowered(attribute.Value) == "content-type";
      } else if (attribute.Name == "content") {
        fromContent = CharsetInContent(attribute.Value);
      } else if (attribute.Name == "charset") {
        fromCharset = attribute.Value;
      }
    }
    if (!ended) return false;
    if (fromCharset) {
      label = std::move(fromCharset);
    } else if (contentTypePragma && fromContent) {
      label = std::move(fromContent);
    }
    if (label) {
      // A label is read without the blanks around it; one of nothing but blanks names nothing.
      const size_t first = label->find_first_not_of(Blanks);
      if (first == std::string::npos) {
        label.reset();
      } else {
        *label = label->substr(first, label->find_last_not_of(Blanks) - first + 1);
      }
    }
    return true;
  }

  // The next attribute of the tag being read. False at its ">" (`ended` becomes true, the
  // ">" is passed) and at the end of the window (`ended` stays false).
  bool NextAttribute(Attribute& attribute, bool& ended) {
    while (at_ < text_.size() && (IsSpace(text_[at_]) || text_[at_] == '/')) ++at_;
    if (at_ == text_.size()) return false;
    if (text_[at_] == '>') {
      ++at_;
      ended = true;
      return false;
    }
    attribute = {};
    // The name runs to "=", a blank, "/" or ">"; an "=" that comes first belongs to it.
    attribute.Name += Lower(text_[at_++]);
    while (at_ < text_.size() && text_[at_] != '=' && !IsSpace(text_[at_]) && text_[at_] != '/' &&
           text_[at_] != '>') {
      attribute.Name += Lower(text_[at_++]);
    }
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    if (at_ == text_.size()) return false;
    if (text_[at_] != '=') return true;  // no value
    ++at_;
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    if (at_ == text_.size()) return false;
    const char first = text_[at_];
    if (first == '"' || first == '\'') {
      const size_t close = text_.find(first, at_ + 1);
      if (close == std::string_view::npos) {
        at_ = text_.size();
        return false;
      }
      attribute.Value = text_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
      return true;
    }
    const size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != '>') ++at_;
    attribute.Value = text_.substr(start, at_ - start);
    return true;
  }

  const std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

DeclaredCharset FindDeclaredCharset(std::string_view bytes) {
  return DeclarationScan(bytes).Run();
}

DecodedBytes DecodeFileBytes(std::string_view bytes, const ByteDecoding& decoding) {
  for (const ByteOrderMark& mark : ByteOrderMarks) {
    if (bytes.substr(0, mark.Bytes.size()) != mark.Bytes) continue;
    Charset charset(mark.Label);
    return {DecodeIn(charset, bytes.substr(mark.Bytes.size())), {}};
  }
  if (!decoding.ForcedCharset.empty()) {
    Charset forced(decoding.ForcedCharset);
    if (forced.Known()) return {DecodeIn(forced, bytes), {}};
  }
  if (decoding.Html) {
    const DeclaredCharset declared = FindDeclaredCharset(bytes);
    if (declared.Label) {
      Charset charset(*declared.Label);
      if (charset.UnitLength() == 1) return {DecodeIn(charset, bytes), {}};
    } else if (!declared.FirstUnknown.empty()) {
      return {DecodeUtf8(bytes), declared.FirstUnknown};
    }
  }
  return {DecodeUtf8(bytes), {}};
}

}  // namespace sorvane
