// Decoding a file's bytes: the byte-order mark, a forced charset, the charset a page declares,
// and UTF-8 with Windows-1252 for every byte outside a well-formed sequence.
#include "bytes/decoding.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "bytes/charsets.h"
#include "text/ascii.h"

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

constexpr std::string_view MetaOpening = "<meta";

// The bytes decoded at a time: a slice's text stays in the processor's cache on its way to the
// next pass.
constexpr size_t SliceLength = size_t{16} * 1024;

// The ASCII white space of HTML.
constexpr const char* Blanks = " \t\n\f\r";

constexpr bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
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
    while (at < content.size() && IsAsciiWhiteSpace(content[at])) ++at;
    if (at < content.size() && content[at] == '=') break;
  }
  ++at;
  while (at < content.size() && IsAsciiWhiteSpace(content[at])) ++at;
  if (at == content.size()) return std::nullopt;
  if (content[at] == '"' || content[at] == '\'') {
    const size_t close = content.find(content[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(content.substr(at + 1, close - at - 1));
  }
  size_t end = at;
  while (end < content.size() && !IsAsciiWhiteSpace(content[end]) && content[end] != ';') ++end;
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
  explicit DeclarationScan(std::string_view bytes) : text_(bytes.substr(0, DecidingLength)) {}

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
      while (at_ < text_.size() && !IsAsciiWhiteSpace(text_[at_]) && text_[at_] != '>') ++at_;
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
           (IsAsciiWhiteSpace(text_[after]) || text_[after] == '/');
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
        contentTypePragma = AsciiLowered(attribute.Value) == "content-type";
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
    while (at_ < text_.size() && (IsAsciiWhiteSpace(text_[at_]) || text_[at_] == '/')) ++at_;
    if (at_ == text_.size()) return false;
    if (text_[at_] == '>') {
      ++at_;
      ended = true;
      return false;
    }
    attribute = {};
    // The name runs to "=", a blank, "/" or ">"; an "=" that comes first belongs to it.
    attribute.Name += AsciiLower(text_[at_++]);
    while (at_ < text_.size() && text_[at_] != '=' && !IsAsciiWhiteSpace(text_[at_]) &&
           text_[at_] != '/' && text_[at_] != '>') {
      attribute.Name += AsciiLower(text_[at_++]);
    }
    while (at_ < text_.size() && IsAsciiWhiteSpace(text_[at_])) ++at_;
    if (at_ == text_.size()) return false;
    if (text_[at_] != '=') return true;  // no value
    ++at_;
    while (at_ < text_.size() && IsAsciiWhiteSpace(text_[at_])) ++at_;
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
    while (at_ < text_.size() && !IsAsciiWhiteSpace(text_[at_]) && text_[at_] != '>') ++at_;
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

DecodingChoice ChooseDecoding(std::string_view head, const ByteDecoding& decoding) {
  for (const ByteOrderMark& mark : ByteOrderMarks) {
    if (head.substr(0, mark.Bytes.size()) == mark.Bytes) {
      return {mark.Bytes.size(), std::string(mark.Label), {}};
    }
  }
  if (!decoding.ForcedCharset.empty() && Charset(decoding.ForcedCharset).Known()) {
    return {0, decoding.ForcedCharset, {}};
  }
  if (decoding.Html) {
    DeclaredCharset declared = FindDeclaredCharset(head);
    if (declared.Label) {
      if (Charset(*declared.Label).UnitLength() == 1) return {0, std::move(*declared.Label), {}};
    } else if (!declared.FirstUnknown.empty()) {
      return {0, "utf-8", std::move(declared.FirstUnknown)};
    }
  }
  return {};
}

ByteDecoderPass::ByteDecoderPass(const DecodingChoice& choice, TextSink& next)
    : next_(next),
      charset_(choice.Label),
      ownUtf8_(charset_.Encoding() == "utf-8"),
      markLeft_(choice.MarkLength) {}

void ByteDecoderPass::Put(std::string_view bytes) {
  const size_t mark = std::min(markLeft_, bytes.size());
  bytes.remove_prefix(mark);
  markLeft_ -= mark;
  while (!bytes.empty()) {
    DecodeSlice(bytes.substr(0, SliceLength));
    bytes.remove_prefix(std::min(bytes.size(), SliceLength));
    HandOn();
  }
}

void ByteDecoderPass::Finish() {
  DecodeFront(held_, false);
  held_.clear();
  HandOn();
  next_.Finish();
}

void ByteDecoderPass::DecodeSlice(std::string_view bytes) {
  // A character that the last piece ended inside is read with the first bytes of this one.
  while (!held_.empty() && !bytes.empty()) {
    const size_t held = held_.size();
    const size_t added = std::min(bytes.size(), Charset::MaxSequenceLength);
    held_.append(bytes.substr(0, added));
    const size_t read = DecodeFront(held_, true);
    if (read >= held) {
      // what is left of the added bytes is read from the slice itself
      bytes.remove_prefix(read - held);
      held_.clear();
    } else {
      held_.erase(0, read);
      bytes.remove_prefix(added);
    }
  }
  if (!bytes.empty()) held_.assign(bytes.substr(DecodeFront(bytes, true)));
}

size_t ByteDecoderPass::DecodeFront(std::string_view bytes, bool more) {
  if (!ownUtf8_) {
    decoded_.resize(decodedLength_);
    const size_t read = charset_.DecodePiece(bytes, more, decoded_);
    decodedLength_ = decoded_.size();
    return read;
  }
  // The buffer only grows, so that its characters are not set afresh for every slice.
  if (decoded_.size() < decodedLength_ + bytes.size())
    decoded_.resize(decodedLength_ + bytes.size());
  size_t written = 0;
  const size_t read = DecodeUtf8Into(bytes, more, decoded_.data() + decodedLength_, written);
  decodedLength_ += written;
  return read;
}

void ByteDecoderPass::HandOn() {
  if (decodedLength_ == 0) return;
  next_.Put(std::u32string_view(decoded_).substr(0, decodedLength_));
  decodedLength_ = 0;
}

DecodedBytes DecodeFileBytes(std::string_view bytes, const ByteDecoding& decoding) {
  DecodingChoice choice = ChooseDecoding(bytes.substr(0, DecidingLength), decoding);
  TextCollector collector;
  collector.text.reserve(bytes.size());
  ByteDecoderPass pass(choice, collector);
  pass.Put(bytes);
  pass.Finish();
  return {std::move(collector.text), std::move(choice.UnknownCharset)};
}

}  // namespace sorvane
