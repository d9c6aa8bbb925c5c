// Whole mails: the check for a message, the reader of its lines, and the pass in a chain.
#include "mail/mail.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bytes/charsets.h"
#include "html/charnames.h"
#include "mail/headers.h"
#include "mail/textparts.h"
#include "text/ascii.h"

namespace sorvane {
namespace mail {
namespace {

// A mailbox's line "From ADDRESS DATE": "From ", a word, a blank and more.
bool IsMailboxLine(std::string_view line) {
  constexpr std::string_view Start = "From ";
  if (line.substr(0, Start.size()) != Start) return false;
  const std::string_view rest = line.substr(Start.size());
  const size_t word = rest.find_first_not_of(' ');
  if (word == std::string_view::npos) return false;
  const size_t blank = rest.find(' ', word);
  return blank != std::string_view::npos &&
         rest.find_first_not_of(' ', blank) != std::string_view::npos;
}

// A line of one or more ">" before "From ": in a mailbox body, it stands for one ">" less.
bool IsQuotedFromLine(std::string_view line) {
  size_t marks = 0;
  while (marks < line.size() && line[marks] == '>') ++marks;
  return marks > 0 && line.substr(marks, 5) == "From ";
}

bool IsWhite(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The fields of a message's header block that are shown, in this order.
constexpr std::string_view ShownFields[] = {"from", "to", "cc", "reply-to", "date", "subject"};

// What becomes of a part's body.
enum class Kind {
  PlainText,   // text/plain: re-flowed, or unflowed when format=flowed
  Html,        // text/html: laid out
  OtherText,   // other text/* types, and a part of an unknown transfer encoding: line by line
  Attachment,  // named, counted
  Multipart,   // read part by part
  Message,     // message/rfc822: a message again
};

enum class TransferEncoding { AsItStands, QuotedPrintable, Base64, Unknown };

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

constexpr int Base64Value(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

// A part whose body is being read.
struct Part {
  Kind kind = Kind::PlainText;
  TransferEncoding encoding = TransferEncoding::AsItStands;
  FieldParameters type;
  std::optional<Text> name;
  std::string typeName;  // "image/png"
  std::string bytes;     // the decoded body of a text part
  std::uint64_t size = 0;
  // base64: the digits of the group not yet complete, whether padding has ended the data, and
  // whether it has gone wrong
  unsigned bits = 0;
  unsigned digits = 0;
  bool padded = false;
  bool broken = false;
};

// A multipart whose parts are being read.
struct Multipart {
  std::string boundary;
  std::string subtype;
  bool sawBoundary = false;
  bool ended = false;    // its end boundary has come: what follows is the epilogue
  std::string preamble;  // until the first boundary, for a multipart whose boundary never comes
  // multipart/alternative: the blocks each of its parts gave, and that part's kind
  struct Choice {
    Kind kind = Kind::PlainText;
    std::vector<Text> blocks;
  };
  std::vector<Choice> choices;
};

// What each byte is as a base64 digit: its value, or one of these.
constexpr unsigned char NoDigit = 0xFF;
constexpr unsigned char WhiteDigit = 0xFE;  // passed over
constexpr unsigned char PadDigit = 0xFD;    // "="

constexpr std::array<unsigned char, 256> Base64Table() {
  std::array<unsigned char, 256> table{};
  for (unsigned char& value : table) value = NoDigit;
  for (int ch = 0; ch < 256; ++ch) {
    const int value = Base64Value(static_cast<char>(ch));
    if (value >= 0) table[static_cast<size_t>(ch)] = static_cast<unsigned char>(value);
  }
  table[' '] = WhiteDigit;
  table['\t'] = WhiteDigit;
  table['='] = PadDigit;
  return table;
}

constexpr std::array<unsigned char, 256> Base64Digits = Base64Table();
constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The digits of the group `part` holds, as they were written.
std::string GroupDigits(const Part& part) {
  std::string digits;
  for (unsigned k = part.digits; k-- > 0;)
    digits.push_back(Base64Alphabet[part.bits >> (6 * k) & 0x3F]);
  return digits;
}

void Append(Part& part, bool holds, std::string_view bytes) {
  part.size += bytes.size();
  if (holds) part.bytes += bytes;
}

// The bytes of the group cut short by padding or by the end: what its digits give, or, of a
// lone digit, the digit as it stands.
void EndBase64Group(Part& part, bool holds) {
  if (part.digits >= 2) {
    const unsigned bits = part.bits << (6 * (4 - part.digits));
    const char bytes[2] = {static_cast<char>(bits >> 16 & 0xFF),
                           static_cast<char>(bits >> 8 & 0xFF)};
    Append(part, holds, std::string_view(bytes, part.digits - 1));
  } else if (part.digits == 1) {
    Append(part, holds, GroupDigits(part));
  }
  part.bits = 0;
  part.digits = 0;
}

// A line of a base64 body: its groups of four digits decoded; from a character that is no
// digit, or a digit after the padding, the rest of the body stays as it stands.
void DecodeBase64(Part& part, std::string_view line, bool holds) {
  if (part.broken) {
    Append(part, holds, line);
    Append(part, holds, "\n");
    return;
  }
  std::string decoded;  // (this line's bytes)
  if (holds) decoded.reserve(line.size() / 4 * 3 + 3);
  std::uint64_t count = 0;
  unsigned bits = part.bits;
  unsigned digits = part.digits;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char value = Base64Digits[static_cast<unsigned char>(line[i])];
    if (value < 64 && !part.padded) {
      bits = bits << 6 | value;
      if (++digits == 4) {
        if (holds) {
          decoded.push_back(static_cast<char>(bits >> 16 & 0xFF));
          decoded.push_back(static_cast<char>(bits >> 8 & 0xFF));
          decoded.push_back(static_cast<char>(bits & 0xFF));
        }
        count += 3;
        bits = 0;
        digits = 0;
      }
      continue;
    }
    if (value == WhiteDigit) continue;
    if (value == PadDigit && (part.padded || digits >= 2)) {
      // padding ends the data: the group it ends gives its bytes
      if (!part.padded) {
        part.size += count;
        if (holds) part.bytes += decoded;
        count = 0;
        decoded.clear();
        part.bits = bits;
        part.digits = digits;
        EndBase64Group(part, holds);
        bits = 0;
        digits = 0;
      }
      part.padded = true;
      continue;
    }
    // what cannot be read stays as it stands, from the group it breaks on
    part.size += count;
    if (holds) part.bytes += decoded;
    part.bits = bits;
    part.digits = digits;
    Append(part, holds, GroupDigits(part));
    part.bits = 0;
    part.digits = 0;
    part.broken = true;
    Append(part, holds, line.substr(i));
    Append(part, holds, "\n");
    return;
  }
  part.size += count;
  if (holds) part.bytes += decoded;
  part.bits = bits;
  part.digits = digits;
}

}  // namespace

// The reader of a message's lines.
class Reader {
 public:
  Reader(const Store& store, MailSource source, TextSink& out)
      : store_(store), source_(source), out_(out) {}

  void Line(std::string_view line);
  void Finish();

 private:
  enum class State { Headers, Body, BetweenParts };
  class BlockWriter;

  void StartMessage(bool top);
  void HeaderLine(std::string_view line);
  void EndHeaders();
  void BodyLine(std::string_view line);
  bool BoundaryLine(std::string_view line);
  void Decode(std::string_view line);
  void EndPart();
  void CloseMultipartsTo(size_t count);
  void CloseMultipart();
  void Emit(Text block);
  void Write(const Text& block);
  Text PartText(Part& part);
  void ShowHeaderBlock();

  const Store& store_;
  const MailSource source_;
  TextSink& out_;

  State state_ = State::Headers;
  bool started_ = false;
  bool mailbox_ = false;
  bool afterEmpty_ = false;
  bool headersOfMessage_ = true;  // the headers being read are a message's
  std::vector<HeaderField> fields_;
  std::string messageCharset_;
  std::optional<Part> part_;
  std::vector<Multipart> multiparts_;
  bool wroteBlock_ = false;
  std::optional<CharacterNameTable> names_;
  Charsets charsets_;
};

// A block written as it comes: held back are only the line breaks at its end, which a block
// does not keep, and a block that the innermost alternative still has to choose among.
class Reader::BlockWriter final : public TextSink {
 public:
  explicit BlockWriter(Reader& reader) : reader_(reader) {
    const std::vector<Multipart>& open = reader.multiparts_;
    chosenLater_ =
        !open.empty() && open.back().subtype == "alternative" && !open.back().choices.empty();
  }
  void Put(std::u32string_view piece) override {
    if (chosenLater_) {
      held_ += piece;
      return;
    }
    size_t end = piece.size();
    while (end > 0 && (piece[end - 1] == Lf || piece[end - 1] == Cr)) --end;
    if (end == 0) {
      breaks_ += piece;
      return;
    }
    if (!begun_) {
      if (reader_.wroteBlock_) reader_.out_.Put(CrLf());
      begun_ = true;
    }
    if (!breaks_.empty()) reader_.out_.Put(breaks_);
    breaks_ = piece.substr(end);
    reader_.out_.Put(piece.substr(0, end));
  }
  void Finish() override {
    if (chosenLater_) {
      reader_.Emit(std::move(held_));
      return;
    }
    if (!begun_) return;
    reader_.out_.Put(CrLf());
    reader_.wroteBlock_ = true;
  }

 private:
  Reader& reader_;
  bool chosenLater_ = false;
  bool begun_ = false;
  Text breaks_;  // the line breaks at the end of what came
  Text held_;
};

void Reader::Line(std::string_view line) {
  if (!started_) {
    started_ = true;
    if (IsMailboxLine(line)) {
      mailbox_ = true;
      return;
    }
  }
  const bool empty = line.empty();
  if (mailbox_ && afterEmpty_ && IsMailboxLine(line) && state_ != State::Headers) {
    // the next message of the mailbox
    if (part_) EndPart();
    CloseMultipartsTo(0);
    StartMessage(true);
    afterEmpty_ = false;
    return;
  }
  std::string unquoted;
  if (mailbox_ && IsQuotedFromLine(line)) {
    unquoted = line.substr(1);
    line = unquoted;
  }
  if (state_ == State::Headers) {
    HeaderLine(line);
  } else {
    BodyLine(line);
  }
  afterEmpty_ = empty;
}

void Reader::StartMessage(bool top) {
  state_ = State::Headers;
  headersOfMessage_ = true;
  fields_.clear();
  if (top) messageCharset_.clear();
}

void Reader::HeaderLine(std::string_view line) {
  if (line.empty()) {
    EndHeaders();
    return;
  }
  if (IsFieldLine(line) || (IsContinuationLine(line) && !fields_.empty())) {
    AddHeaderLine(fields_, line);
    return;
  }
  // a header block without an empty line after it ends at its first line that is no field
  EndHeaders();
  BodyLine(line);
}

void Reader::ShowHeaderBlock() {
  const std::string* type = FindField(fields_, "content-type");
  if (type != nullptr) messageCharset_ = ReadParameters(*type, charsets_).Charset;
  Text block;
  for (const std::string_view name : ShownFields) {
    for (const HeaderField& field : fields_) {
      if (AsciiLowered(field.Name) != name) continue;
      block += DecodeUtf8(field.Name);
      block += U": ";
      block += ShownValue(field.Value, messageCharset_, charsets_);
      block += CrLf();
    }
  }
  if (!block.empty()) Emit(std::move(block));
}

void Reader::EndHeaders() {
  if (headersOfMessage_) ShowHeaderBlock();
  Part part;
  const std::string* type = FindField(fields_, "content-type");
  part.type = ReadParameters(type != nullptr ? *type : std::string("text/plain"), charsets_);
  if (part.type.Value.empty() || part.type.Value.find('/') == std::string::npos) {
    part.type.Value = "text/plain";
  }
  part.typeName = part.type.Value;
  const std::string* disposition = FindField(fields_, "content-disposition");
  FieldParameters dispositionParameters;
  if (disposition != nullptr) dispositionParameters = ReadParameters(*disposition, charsets_);
  part.name = dispositionParameters.Name ? dispositionParameters.Name : part.type.Name;
  const std::string* encoding = FindField(fields_, "content-transfer-encoding");
  const std::string encodingName = encoding != nullptr
                                       ? AsciiLowered(ReadParameters(*encoding, charsets_).Value)
                                       : std::string();
  if (encodingName == "quoted-printable") {
    part.encoding = TransferEncoding::QuotedPrintable;
  } else if (encodingName == "base64") {
    part.encoding = TransferEncoding::Base64;
  } else if (!encodingName.empty() && encodingName != "7bit" && encodingName != "8bit" &&
             encodingName != "binary") {
    part.encoding = TransferEncoding::Unknown;
  }
  const std::string& value = part.type.Value;
  fields_.clear();
  const bool attachment = dispositionParameters.Value == "attachment";
  if (!attachment && value.substr(0, 10) == "multipart/" && !part.type.Boundary.empty()) {
    Multipart multipart;
    multipart.boundary = part.type.Boundary;
    multipart.subtype = value.substr(10);
    if (!multiparts_.empty() && multiparts_.back().subtype == "alternative") {
      multiparts_.back().choices.back().kind = Kind::Multipart;
    }
    multiparts_.push_back(std::move(multipart));
    part_.reset();
    state_ = State::BetweenParts;
    return;
  }
  if (!attachment && value == "message/rfc822") {
    part_.reset();
    StartMessage(false);
    return;
  }
  // (a multipart without a boundary is one text)
  if (value == "text/plain" || value.substr(0, 10) == "multipart/") {
    part.kind = Kind::PlainText;
  } else if (value == "text/html") {
    part.kind = Kind::Html;
  } else if (value.substr(0, 5) == "text/") {
    part.kind = Kind::OtherText;
  } else {
    part.kind = Kind::Attachment;
  }
  if (attachment) part.kind = Kind::Attachment;
  if (part.encoding == TransferEncoding::Unknown) part.kind = Kind::OtherText;
  if (!multiparts_.empty() && multiparts_.back().subtype == "alternative" &&
      !multiparts_.back().choices.empty()) {
    multiparts_.back().choices.back().kind = part.kind;
  }
  part_ = std::move(part);
  state_ = State::Body;
}

bool Reader::BoundaryLine(std::string_view line) {
  if (line.size() < 2 || line[0] != '-' || line[1] != '-') return false;
  for (size_t level = multiparts_.size(); level-- > 0;) {
    const std::string& boundary = multiparts_[level].boundary;
    if (line.substr(2, boundary.size()) != boundary) continue;
    const std::string_view rest = line.substr(2 + boundary.size());
    const bool end = rest.substr(0, 2) == "--" && IsWhite(rest.substr(2));
    if (!end && !IsWhite(rest)) continue;
    if (part_) EndPart();
    CloseMultipartsTo(level + 1);
    Multipart& multipart = multiparts_[level];
    multipart.sawBoundary = true;
    multipart.preamble.clear();
    if (end) {
      multipart.ended = true;
      state_ = State::BetweenParts;
    } else {
      if (multipart.subtype == "alternative") multipart.choices.emplace_back();
      StartMessage(false);
      headersOfMessage_ = false;
    }
    return true;
  }
  return false;
}

void Reader::BodyLine(std::string_view line) {
  if (!multiparts_.empty() && BoundaryLine(line)) return;
  if (state_ == State::BetweenParts) {
    Multipart& multipart = multiparts_.back();
    if (!multipart.sawBoundary) {
      multipart.preamble += line;
      multipart.preamble.push_back('\n');
    }
    return;
  }
  if (part_) Decode(line);
}

void Reader::Decode(std::string_view line) {
  Part& part = *part_;
  const bool holds = part.kind != Kind::Attachment;
  const auto take = [&part, holds](char byte) {
    ++part.size;
    if (holds) part.bytes.push_back(byte);
  };
  const auto takeAll = [&part, holds](std::string_view bytes) {
    part.size += bytes.size();
    if (holds) part.bytes += bytes;
  };
  switch (part.encoding) {
    case TransferEncoding::AsItStands:
    case TransferEncoding::Unknown:
      takeAll(line);
      take('\n');
      return;
    case TransferEncoding::QuotedPrintable: {
      // trailing white space is the transport's, not the text's
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      const bool soft = !line.empty() && line.back() == '=';
      if (soft) line.remove_suffix(1);
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '=' && i + 2 < line.size() && HexValue(line[i + 1]) >= 0 &&
            HexValue(line[i + 2]) >= 0) {
          take(static_cast<char>(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2])));
          i += 2;
        } else {
          take(line[i]);
        }
      }
      if (!soft) take('\n');
      return;
    }
    case TransferEncoding::Base64:
      DecodeBase64(part, line, holds);
      return;
  }
}

Text Reader::PartText(Part& part) {
  const std::string& charset = part.type.Charset;
  if (source_ == MailSource::WindowText && (part.encoding == TransferEncoding::AsItStands ||
                                            part.encoding == TransferEncoding::Unknown)) {
    // the window's characters: below U+0100 they are the bytes the part was sent as
    Text chars = DecodeUtf8(part.bytes);
    bool bytes = true;
    for (const char32_t ch : chars) bytes = bytes && ch < 0x100;
    if (!bytes) return WithCrLfBreaks(chars);
    std::string raw;
    raw.reserve(chars.size());
    for (const char32_t ch : chars) raw.push_back(static_cast<char>(ch));
    return WithCrLfBreaks(DecodeInCharset(raw, charset, charsets_));
  }
  return WithCrLfBreaks(DecodeInCharset(part.bytes, charset, charsets_));
}

void Reader::EndPart() {
  Part part = std::move(*part_);
  part_.reset();
  if (part.encoding == TransferEncoding::Base64 && !part.broken) {
    EndBase64Group(part, part.kind != Kind::Attachment);
  }
  if (part.kind == Kind::Attachment) {
    Text line = U"[Attachment: ";
    line += part.name && !part.name->empty() ? *part.name : Text(U"(no name)");
    line += U", ";
    line += DecodeUtf8(part.typeName);
    line += U", ";
    line += DecodeUtf8(ShownSize(part.size));
    line += U"]\r\n";
    Emit(std::move(line));
    return;
  }
  if (part.kind == Kind::PlainText && part.type.Format != "flowed" &&
      source_ == MailSource::Bytes) {
    // held as its bytes only: read from them in pieces, and written as it is re-flowed
    std::string bytes = std::move(part.bytes);
    const std::string& label = part.type.Charset;
    Charset& charset =
        charsets_.Named(label.empty() || NamesUsAscii(label) ? std::string("utf-8") : label);
    BlockWriter block(*this);
    ReflowPartBytes(bytes, charset, store_, block);
    block.Finish();
    return;
  }
  const Text text = PartText(part);
  switch (part.kind) {
    case Kind::PlainText:
      if (part.type.Format == "flowed") {
        Emit(UnflowedPart(text, part.type.DelSp == "yes", store_));
      } else {
        Emit(ReflowedPart(text, store_));
      }
      return;
    case Kind::Html:
      if (!names_) {
        names_.emplace();
        LoadCharacterNames(*names_, store_.DataDirectories);
      }
      Emit(LaidOutPart(text, *names_));
      return;
    default:
      Emit(text);
      return;
  }
}

void Reader::CloseMultipartsTo(size_t count) {
  while (multiparts_.size() > count) CloseMultipart();
}

void Reader::CloseMultipart() {
  Multipart multipart = std::move(multiparts_.back());
  multiparts_.pop_back();
  if (!multipart.sawBoundary) {
    // a boundary that never came: the body is one part
    Emit(ReflowedPart(WithCrLfBreaks(DecodeUtf8(multipart.preamble)), store_));
    return;
  }
  const Multipart::Choice* chosen = nullptr;
  for (const Kind wanted : {Kind::PlainText, Kind::Html}) {
    for (const Multipart::Choice& choice : multipart.choices) {
      if (chosen == nullptr && choice.kind == wanted && !choice.blocks.empty()) chosen = &choice;
    }
  }
  for (const Multipart::Choice& choice : multipart.choices) {
    if (chosen == nullptr && !choice.blocks.empty()) chosen = &choice;
  }
  if (chosen == nullptr) return;
  for (const Text& block : chosen->blocks) Emit(block);
}

void Reader::Emit(Text block) {
  while (!block.empty() && (block.back() == Lf || block.back() == Cr)) block.pop_back();
  if (block.empty()) return;
  block += CrLf();
  if (!multiparts_.empty() && multiparts_.back().subtype == "alternative" &&
      !multiparts_.back().choices.empty()) {
    multiparts_.back().choices.back().blocks.push_back(std::move(block));
    return;
  }
  Write(block);
}

void Reader::Write(const Text& block) {
  if (wroteBlock_) out_.Put(CrLf());
  out_.Put(block);
  wroteBlock_ = true;
}

void Reader::Finish() {
  if (state_ == State::Headers && (!fields_.empty() || headersOfMessage_)) EndHeaders();
  if (part_) EndPart();
  CloseMultipartsTo(0);
  out_.Finish();
}

}  // namespace mail

// ---- MessageCheck

MessageCheck::Verdict MessageCheck::Put(std::string_view bytes) {
  while (verdict_ == Verdict::Undecided && !bytes.empty()) {
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      line_ += bytes;
      break;
    }
    line_ += bytes.substr(0, lf);
    bytes.remove_prefix(lf + 1);
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    Line(line_);
    line_.clear();
  }
  if (verdict_ != Verdict::Undecided) line_.clear();
  return verdict_;
}

MessageCheck::Verdict MessageCheck::Finish() {
  // a header block that the text ends inside is no message's
  if (verdict_ == Verdict::Undecided) verdict_ = Verdict::NotMessage;
  return verdict_;
}

void MessageCheck::Line(std::string_view line) {
  const bool first = firstLine_;
  firstLine_ = false;
  if (first && mail::IsMailboxLine(line)) {
    firstLine_ = false;
    return;
  }
  if (line.empty()) {
    const bool message = sawField_ && (mimeVersion_ || received_ || (from_ && date_));
    verdict_ = message ? Verdict::Message : Verdict::NotMessage;
    return;
  }
  if (mail::IsContinuationLine(line) && sawField_) return;
  if (!mail::IsFieldLine(line)) {
    verdict_ = Verdict::NotMessage;
    return;
  }
  sawField_ = true;
  const std::string name = AsciiLowered(line.substr(0, line.find(':')));
  mimeVersion_ = mimeVersion_ || name == "mime-version";
  received_ = received_ || name == "received";
  from_ = from_ || name == "from";
  date_ = date_ || name == "date";
}

// ---- MailReader

MailReader::MailReader(const Store& store, MailSource source, TextSink& out)
    : reader_(std::make_unique<mail::Reader>(store, source, out)) {}

MailReader::~MailReader() = default;

void MailReader::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      line_ += bytes;
      return;
    }
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf + 1);
    if (!line_.empty()) {
      line_ += line;
      line = line_;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader_->Line(line);
    line_.clear();
  }
}

void MailReader::Finish() {
  if (!line_.empty()) {
    std::string_view line = line_;
    if (line.back() == '\r') line.remove_suffix(1);
    reader_->Line(line);
    line_.clear();
  }
  reader_->Finish();
}

// ---- MailPass

MailPass::MailPass(const Store& store, Stage plain, TextSink& next)
    : store_(store), plain_(std::move(plain)), next_(next) {}

MailPass::~MailPass() = default;

void MailPass::Put(std::u32string_view piece) {
  if (reader_) {
    reader_->Put(EncodeUtf8(Text(piece)));
    return;
  }
  if (plainPasses_) {
    plainPasses_->Put(piece);
    return;
  }
  held_ += piece;
  Decide(check_.Put(EncodeUtf8(Text(piece))));
}

void MailPass::Decide(MessageCheck::Verdict verdict) {
  if (verdict == MessageCheck::Verdict::Undecided) return;
  Text held = std::move(held_);
  held_.clear();
  if (verdict == MessageCheck::Verdict::Message) {
    reader_ = std::make_unique<MailReader>(store_, MailSource::WindowText, next_);
    reader_->Put(EncodeUtf8(held));
  } else {
    plainPasses_ = plain_(next_);
    if (!held.empty()) plainPasses_->Put(held);
  }
}

void MailPass::Finish() {
  if (!reader_ && !plainPasses_) Decide(check_.Finish());
  if (reader_) {
    reader_->Finish();
  } else {
    plainPasses_->Finish();
  }
}

}  // namespace sorvane
