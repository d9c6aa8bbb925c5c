// Multiparts and their parts: boundaries, the choice among alternatives, attachments named, and
// each part's text written as a block.
#include <cstddef>
#include <cstring>
#include <span>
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

// A block written as it comes, or kept as what its alternative's part gave until the
// alternative has chosen: held back are only the line breaks at its end, which a block does not
// keep. Blocks one after another stand one empty line apart.
class Reader::BlockWriter final : public TextSink {
 public:
  explicit BlockWriter(Reader& reader) : reader_(reader), fate_(reader.FateOfBlocks()) {
    if (fate_ == BlockFate::HeldForChoice) {
      choice_ = &reader.multiparts_.back().choices.back();
      if (!choice_->held) choice_->held = reader.makeHolder_();
    }
  }
  void Put(std::u32string_view piece) override {
    if (fate_ == BlockFate::Dropped) return;
    size_t end = piece.size();
    while (end > 0 && (piece[end - 1] == Lf || piece[end - 1] == Cr)) --end;
    if (end == 0) {
      breaks_ += piece;
      return;
    }
    if (!begun_) {
      if (fate_ == BlockFate::WrittenChosen) reader_.Decide();
      if (choice_ != nullptr ? choice_->gaveText : reader_.wroteBlock_) Out(CrLf());
      begun_ = true;
    }
    if (!breaks_.empty()) Out(breaks_);
    breaks_ = piece.substr(end);
    Out(piece.substr(0, end));
  }
  void Finish() override {
    if (!begun_) return;
    Out(CrLf());
    if (choice_ != nullptr) {
      choice_->gaveText = true;
      if (choice_->kind == Kind::Html) reader_.LetGoOfFallbacks();
    } else {
      reader_.wroteBlock_ = true;
    }
  }

 private:
  void Out(std::u32string_view text) {
    if (choice_ == nullptr) {
      reader_.out_.Put(text);
      return;
    }
    kept_.resize(text.size() * sizeof(char32_t));
    std::memcpy(kept_.data(), text.data(), kept_.size());
    choice_->held->Append(kept_);
  }

  Reader& reader_;
  const BlockFate fate_;
  Multipart::Choice* choice_ = nullptr;  // while the block is held for its alternative
  bool begun_ = false;
  Text breaks_;       // the line breaks at the end of what came
  std::string kept_;  // the characters kept, four bytes each
};

// An alternative shows its first text/plain part that gives text, else its first text/html
// part, else its first part that gives anything. So a text/plain part is written as it comes
// while no earlier one has given text, and once one has, the parts after it are not read; the
// other parts are held until the alternative ends. A part whose alternative is itself one
// choice of another is held as that choice.
Reader::BlockFate Reader::FateOfBlocks() const {
  const auto choosing = [](const Multipart& multipart) {
    return multipart.subtype == "alternative" && !multipart.choices.empty();
  };
  if (multiparts_.empty() || !choosing(multiparts_.back())) return BlockFate::Written;
  const Multipart& alternative = multiparts_.back();
  if (alternative.decided) return BlockFate::Dropped;
  const bool withinChoice = multiparts_.size() > 1 && choosing(multiparts_[multiparts_.size() - 2]);
  const Kind kind = alternative.choices.back().kind;
  if (kind == Kind::PlainText && !withinChoice) return BlockFate::WrittenChosen;
  // a part that an earlier one is chosen over whatever comes is not kept
  bool plainGave = false;
  bool htmlGave = false;
  bool anyGave = false;
  for (std::size_t k = 0; k + 1 < alternative.choices.size(); ++k) {
    const Multipart::Choice& earlier = alternative.choices[k];
    if (!earlier.gaveText) continue;
    anyGave = true;
    plainGave = plainGave || earlier.kind == Kind::PlainText;
    htmlGave = htmlGave || earlier.kind == Kind::Html;
  }
  const bool beaten = kind == Kind::PlainText ? plainGave
                      : kind == Kind::Html    ? plainGave || htmlGave
                                              : anyGave;
  return beaten ? BlockFate::Dropped : BlockFate::HeldForChoice;
}

void Reader::Decide() {
  Multipart& alternative = multiparts_.back();
  alternative.decided = true;
  std::vector<Multipart::Choice>().swap(alternative.choices);
  alternative.choices.emplace_back();  // the part being read
}

void Reader::LetGoOfFallbacks() {
  for (Multipart::Choice& choice : multiparts_.back().choices) {
    if (choice.kind != Kind::PlainText && choice.kind != Kind::Html) {
      choice.held.reset();
      choice.gaveText = false;
    }
  }
}

void Reader::WriteChosen(PartHolder& held) {
  BlockWriter block(*this);
  constexpr std::size_t Piece = std::size_t{1} << 14;
  std::string bytes(Piece * sizeof(char32_t), '\0');
  Text characters;
  held.Rewind();
  std::size_t kept = 0;  // bytes of a character that the last piece ended inside
  while (true) {
    const std::size_t count = held.Read(std::span<char>(bytes).subspan(kept));
    if (count == 0) break;
    const std::size_t whole = (kept + count) / sizeof(char32_t);
    characters.resize(whole);
    std::memcpy(characters.data(), bytes.data(), whole * sizeof(char32_t));
    block.Put(characters);
    kept = kept + count - whole * sizeof(char32_t);
    std::memmove(bytes.data(), bytes.data() + whole * sizeof(char32_t), kept);
  }
  block.Finish();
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
      if (multipart.subtype == "alternative" && !multipart.decided)
        multipart.choices.emplace_back();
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
    Emit(line);
    return;
  }
  Hold(part, true);
  if (FateOfBlocks() == BlockFate::Dropped) {
    held_.Clear();
    return;
  }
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
  if (multipart.decided) return;  // its choice has been written
  Multipart::Choice* chosen = nullptr;
  for (const Kind wanted : {Kind::PlainText, Kind::Html}) {
    for (Multipart::Choice& choice : multipart.choices) {
      if (chosen == nullptr && choice.kind == wanted && choice.gaveText) chosen = &choice;
    }
  }
  for (Multipart::Choice& choice : multipart.choices) {
    if (chosen == nullptr && choice.gaveText) chosen = &choice;
  }
  if (chosen != nullptr) WriteChosen(*chosen->held);
}

void Reader::Emit(const Text& block) {
  BlockWriter writer(*this);
  writer.Put(block);
  writer.Finish();
}

}  // namespace sorvane::mail
