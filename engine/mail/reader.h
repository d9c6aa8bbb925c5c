// The reader of a message's lines, shared by the files that define it: the header block and the
// pass (mail.cpp), a part's body by its transfer encoding (encodings.cpp), multiparts and
// attachments (multipart.cpp), and the mailbox lines (messagecheck.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/charnames.h"
#include "mail/headers.h"
#include "mail/mail.h"
#include "mail/partholder.h"
#include "mail/textparts.h"
#include "pipeline/pieces.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane::mail {

// A mailbox's line "From ADDRESS DATE": "From ", a word, a blank and more.
bool IsMailboxLine(std::string_view line);

// A line of one or more ">" before "From ": in a mailbox body, it stands for one ">" less.
bool IsQuotedFromLine(std::string_view line);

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

// The bytes handed to the holder at a time, so that it is given pieces worth writing.
inline constexpr std::size_t HandedLength = std::size_t{1} << 16;

// A part whose body is being read.
struct Part {
  Kind kind = Kind::PlainText;
  TransferEncoding encoding = TransferEncoding::AsItStands;
  FieldParameters type;
  std::optional<Text> name;
  std::string typeName;  // "image/png"
  std::string bytes;     // decoded bytes of a text part not yet handed to the holder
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
  bool ended = false;  // its end boundary has come: what follows is the epilogue
  // until the first boundary, for a multipart whose boundary never comes: the bytes not yet
  // handed to the holder
  std::string preamble;
  // multipart/alternative: what each of its parts gave, as it would be written, its characters
  // kept four bytes each, and that part's kind
  struct Choice {
    Kind kind = Kind::PlainText;
    std::unique_ptr<PartHolder> held;  // made when the part gives something
    bool gaveText = false;
  };
  std::vector<Choice> choices;
  // multipart/alternative: a text/plain part of it has been written as it came, so that none
  // of the others is shown
  bool decided = false;
};

// The bytes of the group a base64 part holds that padding or the end has cut short.
void EndBase64Group(Part& part, bool holds);

// The reader of a message's lines.
class Reader {
 public:
  Reader(const Store& store, MailSource source, TextSink& out, PartHolder& held,
         PartHolderMaker makeHolder)
      : store_(store),
        source_(source),
        out_(out),
        held_(held),
        makeHolder_(std::move(makeHolder)) {}

  void Line(std::string_view line);
  // A long line may come in pieces, when TakesLineInPieces says so of its start: each piece but
  // the last to LinePiece (the reader of the lines keeps back what only the rest of the line can
  // tell about), the last to LineEnd.
  bool TakesLineInPieces(std::string_view start) const;
  void LinePiece(std::string_view piece);
  void LineEnd(std::string_view rest);
  void Finish();

 private:
  enum class State { Headers, Body, BetweenParts };

  // mail.cpp: the lines of a message and its header block
  void StartMessage(bool top);
  void HeaderLine(std::string_view line);
  void EndHeaders();
  void ShowHeaderBlock();

  // encodings.cpp: a part's body
  void Decode(std::string_view line, bool ends = true);
  void Hold(Part& part, bool all);
  Text PartText(const Part& part);

  // multipart.cpp: multiparts, the end of each part, and the blocks written
  class BlockWriter;
  // What becomes of a block of the part being read.
  enum class BlockFate {
    Written,        // written as it comes
    WrittenChosen,  // written as it comes, and once it holds text, its alternative's choice
    HeldForChoice,  // held until its alternative has chosen
    Dropped,        // its alternative has already chosen another
  };
  BlockFate FateOfBlocks() const;
  // The innermost alternative has chosen the part being read: the others' blocks go.
  void Decide();
  // A text/html part of the innermost alternative has given text: its parts that are neither
  // text/plain nor text/html can no longer be chosen, and what they gave goes.
  void LetGoOfFallbacks();
  void BodyLine(std::string_view line);
  bool BoundaryLine(std::string_view line);
  void EndPart();
  const CharacterNameTable& Names();  // loaded when an HTML part first needs them
  void CloseMultipartsTo(size_t count);
  void CloseMultipart();
  void Emit(const Text& block);
  // The chosen part of an alternative that has ended, from what it gave.
  void WriteChosen(PartHolder& held);

  const Store& store_;
  const MailSource source_;
  TextSink& out_;
  PartHolder& held_;  // the bytes of the text part being read
  PartHolderMaker makeHolder_;
  PartReading reading_;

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

}  // namespace sorvane::mail
