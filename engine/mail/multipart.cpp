// Multiparts and their parts: boundaries, the choice among alternatives, attachments named, and
// each part's text written as a block.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "mail/headers.h"
#include "mail/reader.h"
#include "mail/textparts.h"

namespace sorvane::mail {
namespace {

bool IsWhite(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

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
    if (!multipart.sawBoundary) {
      // the preamble is not shown
      multipart.preamble.clear();
      held_.Clear();
    }
    multipart.sawBoundary = true;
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
      if (multipart.preamble.size() >= HandedLength) {
        held_.Append(multipart.preamble);
        multipart.preamble.clear();
      }
    }
    return;
  }
  if (part_) Decode(line);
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
  Hold(part, true);
  if (source_ == MailSource::Bytes) {
    // read from the bytes held in pieces, and written as it is converted
    const std::string& label = part.type.Charset;
    Charset& charset =
        charsets_.Named(label.empty() || NamesUsAscii(label) ? std::string("utf-8") : label);
    BlockWriter block(*this);
    switch (part.kind) {
      case Kind::PlainText:
        if (part.type.Format == "flowed") {
          reading_.Unflow(held_, charset, part.type.DelSp == "yes", store_, block);
        } else {
          reading_.Reflow(held_, charset, store_, block);
        }
        break;
      case Kind::Html:
        reading_.LayOut(held_, charset, Names(), block);
        break;
      default:
        reading_.Pass(held_, charset, block);
        break;
    }
    held_.Clear();
    block.Finish();
    return;
  }
  const Text text = PartText(part);
  held_.Clear();
  switch (part.kind) {
    case Kind::PlainText:
      if (part.type.Format == "flowed") {
        Emit(UnflowedPart(text, part.type.DelSp == "yes", store_));
      } else {
        Emit(ReflowedPart(text, store_));
      }
      return;
    case Kind::Html:
      Emit(LaidOutPart(text, Names()));
      return;
    default:
      Emit(text);
      return;
  }
}

const CharacterNameTable& Reader::Names() {
  if (!names_) {
    names_.emplace();
    LoadCharacterNames(*names_, store_.DataDirectories);
  }
  return *names_;
}

void Reader::CloseMultipartsTo(size_t count) {
  while (multiparts_.size() > count) CloseMultipart();
}

void Reader::CloseMultipart() {
  Multipart multipart = std::move(multiparts_.back());
  multiparts_.pop_back();
  if (!multipart.sawBoundary) {
    // a boundary that never came: the body is one part, re-flowed from the bytes held
    held_.Append(multipart.preamble);
    BlockWriter block(*this);
    reading_.Reflow(held_, charsets_.Named("utf-8"), store_, block);
    held_.Clear();
    block.Finish();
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

}  // namespace sorvane::mail
