// Whole mails: the reader's lines and header blocks, and the pass in a chain.
#include "mail/mail.h"

#include <string>
#include <utility>
#include <vector>

#include "mail/headers.h"
#include "mail/reader.h"
#include "text/ascii.h"
#include "text/holds.h"

namespace sorvane {
namespace mail {
namespace {

// The fields of a message's header block that are shown, in this order.
constexpr std::string_view ShownFields[] = {"from", "to", "cc", "reply-to", "date", "subject"};

}  // namespace

// Takes one whole line without its break and sends it to the headers or the body by `state_`. Only
// the very first line can make the text a mailbox; without that, later "From " lines are plain
// text.
void Reader::Line(std::string_view line) {
  if (!started_) {
    started_ = true;
    if (IsMailboxLine(line)) {
      mailbox_ = true;
      return;
    }
  }
  const bool empty = line.empty();
  // A message begins only after an empty line and outside a header block. The open part and
  // multiparts are ended first, so that what they hold goes out before the next message's headers.
  if (mailbox_ && afterEmpty_ && IsMailboxLine(line) && state_ != State::Headers) {
    // the next message of the mailbox
    if (part_) EndPart();
    CloseMultipartsTo(0);
    StartMessage(true);
    afterEmpty_ = false;
    return;
  }
  // Declared out here because `line` may point into it until the line has been handed on.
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

// `top` is false for a message inside another: the outer message's charset then stays in use until
// the inner header block names its own.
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
  // The charset must be known before the fields are shown, as ShownValue falls back on it.
  if (type != nullptr) messageCharset_ = ReadParameters(*type, charsets_).Charset;
  Text block;
  // The outer loop sets the order: a From written below the Subject is still shown above it. A
  // field that occurs twice is shown twice.
  for (const std::string_view name : ShownFields) {
    for (const HeaderField& field : fields_) {
      if (AsciiLowered(field.Name) != name) continue;
      block += DecodeUtf8(field.Name);
      block += U": ";
      block += ShownValue(field.Value, messageCharset_, charsets_);
      block += CrLf();
    }
  }
  if (!block.empty()) Emit(block);
}

void Reader::EndHeaders() {
  if (headersOfMessage_) ShowHeaderBlock();
  Part part;
  const std::string* type = FindField(fields_, "content-type");
  part.type = ReadParameters(type != nullptr ? *type : std::string("text/plain"), charsets_);
  // Only the type is replaced; parameters such as the charset are kept.
  if (part.type.Value.empty() || part.type.Value.find('/') == std::string::npos) {
    part.type.Value = "text/plain";
  }
  part.typeName = part.type.Value;
  const std::string* disposition = FindField(fields_, "content-disposition");
  FieldParameters dispositionParameters;
  if (disposition != nullptr) dispositionParameters = ReadParameters(*disposition, charsets_);
  // A name in Content-Disposition goes before one in Content-Type.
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
  // The pointers `type`, `disposition` and `encoding` lead into these fields and must not be used
  // from here on. `value` refers to `part` and stays good until `part` is moved from.
  fields_.clear();
  const bool attachment = dispositionParameters.Value == "attachment";
  if (!attachment && value.substr(0, 10) == "multipart/" && !part.type.Boundary.empty()) {
    Multipart multipart;
    multipart.boundary = part.type.Boundary;
    multipart.subtype = value.substr(10);
    // Has to come before the push below, after which back() would be the new multipart and not the
    // one around it.
    if (!multiparts_.empty() && multiparts_.back().subtype == "alternative") {
      multiparts_.back().choices.back().kind = Kind::Multipart;
    }
    multiparts_.push_back(std::move(multipart));
    part_.reset();
    state_ = State::BetweenParts;
    return;
  }
  // The body of such a part is a message itself, so reading goes back to headers, and its header
  // block is shown like the outer one.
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
  // The later test wins: text/html sent as an attachment becomes an Attachment, but an unknown
  // transfer encoding makes the part OtherText whatever was chosen above.
  if (attachment) part.kind = Kind::Attachment;
  if (part.encoding == TransferEncoding::Unknown) part.kind = Kind::OtherText;
  if (!multiparts_.empty() && multiparts_.back().subtype == "alternative" &&
      !multiparts_.back().choices.empty()) {
    multiparts_.back().choices.back().kind = part.kind;
  }
  part_ = std::move(part);
  state_ = State::Body;
}

// The text may end inside a header block, which is then closed as if an empty line had come. That
// can open a part, so the part is looked at only afterwards, and the sink is finished last.
void Reader::Finish() {
  if (state_ == State::Headers && (!fields_.empty() || headersOfMessage_)) EndHeaders();
  if (part_) EndPart();
  CloseMultipartsTo(0);
  out_.Finish();
}

}  // namespace mail

// ---- MailReader

MailReader::MailReader(const Store& store, MailSource source, TextSink& out, PartHolder* held,
                       PartHolderMaker makeHolder) {
  // `ownHolder_` is declared before `reader_`, so it is destroyed after the reader that uses it.
  if (held == nullptr) {
    ownHolder_ = std::make_unique<MemoryPartHolder>();
    held = ownHolder_.get();
  }
  if (!makeHolder) {
    makeHolder = []() -> std::unique_ptr<PartHolder> {
      return std::make_unique<MemoryPartHolder>();
    };
  }
  reader_ = std::make_unique<mail::Reader>(store, source, out, *held, std::move(makeHolder));
}

// Defined here, where mail::Reader is complete; the header only declares it, and unique_ptr needs
// the whole type to delete it.
MailReader::~MailReader() = default;

void MailReader::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      line_ += bytes;
      HandOnLongLine();
      return;
    }
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf + 1);
    // A line that lies whole in `bytes` is passed on without a copy. One cut between calls is
    // joined first: "ab" and then "c\nd" give the line "abc" and leave "d" in `line_`.
    if (!line_.empty()) {
      line_ += line;
      line = line_;
    }
    EndLine(line);
  }
}

// A line has ended: its CR before the LF is no part of it.
void MailReader::EndLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (inPieces_) {
    reader_->LineEnd(line);
    inPieces_ = false;
  } else {
    reader_->Line(line);
  }
  // Cleared last, because `line` may be a view of `line_`.
  line_.clear();
}

// A long line of a part's body goes on in pieces, so that it is not held whole. Kept back are
// its trailing blanks and CR, and an "=" among its last two bytes: whether they are the line's
// end, or the start of a quoted-printable code, only what follows tells.
void MailReader::HandOnLongLine() {
  // The reader is asked only before the first piece, while `line_` still holds the start of the
  // line that its answer depends on.
  if (line_.size() < LongMailLine || (!inPieces_ && !reader_->TakesLineInPieces(line_))) return;
  std::size_t cut = line_.size();
  while (cut > 0 && (line_[cut - 1] == ' ' || line_[cut - 1] == '\t' || line_[cut - 1] == '\r')) {
    --cut;
  }
  // The byte before the last is tested first, so "a==" keeps back both signs. "abc=4" keeps back
  // "=4", while "abc=41" goes out whole, its code being complete.
  if (cut >= 2 && line_[cut - 2] == '=') {
    cut -= 2;
  } else if (cut >= 1 && line_[cut - 1] == '=') {
    cut -= 1;
  }
  if (cut == 0) return;
  inPieces_ = true;
  reader_->LinePiece(std::string_view(line_).substr(0, cut));
  line_.erase(0, cut);
}

void MailReader::Finish() {
  // A line in pieces must be ended even when nothing of it is kept back, or the reader would never
  // get its end.
  if (!line_.empty() || inPieces_) EndLine(line_);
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
  // Held before the check is asked, since Decide hands on all of `held_`, this piece included.
  held_ += piece;
  Decide(check_.Put(EncodeUtf8(Text(piece))));
}

void MailPass::Decide(MessageCheck::Verdict verdict) {
  if (verdict == MessageCheck::Verdict::Undecided) return;
  Text held = std::move(held_);
  // A moved-from string has no promised content, so it is emptied explicitly.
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
  // A text too short to be decided on is decided here. One of the two passes must exist after
  // this, even for an empty text, so that the end is passed on.
  if (!reader_ && !plainPasses_) Decide(check_.Finish());
  if (reader_) {
    reader_->Finish();
  } else {
    plainPasses_->Finish();
  }
}

}  // namespace sorvane
