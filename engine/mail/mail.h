// Whole mails: a message as it is saved (a header block, then its body, perhaps in MIME parts)
// read into what a reader wants to see: the header fields that say who wrote what and when, each
// part's text decoded by its transfer encoding and charset and converted as TXT mode converts a
// text (format=flowed unflowed, HTML laid out as a browser does), and every attachment named on a
// line of its own. A text that does not begin as a message is converted as if the option were
// off.
//
// Usage, bytes of a file:
//   MessageCheck check;               // over the bytes, until it has decided
//   if (check.Put(bytes) == MessageCheck::Verdict::Message) ...
//   MailReader reader(store, MailSource::Bytes, writer);
//   reader.Put(bytes); reader.Finish();
// and in a chain of passes, a MailPass (the window's text, whose 8-bit parts are re-read).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "mail/partholder.h"
#include "pipeline/pieces.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane {

// Whether a text begins as a message: after an optional mailbox line "From ADDRESS DATE", a
// header block of fields ended by an empty line, that holds MIME-Version or Received, or both
// From and Date. Decided as the bytes come, holding only the line not yet ended.
class MessageCheck {
 public:
  enum class Verdict { Undecided, Message, NotMessage };
  Verdict Put(std::string_view bytes);
  // The text has ended; what it has decided.
  Verdict Finish();
  Verdict Decided() const { return verdict_; }

 private:
  void Line(std::string_view line);

  Verdict verdict_ = Verdict::Undecided;
  std::string line_;
  bool firstLine_ = true;
  bool sawField_ = false;
  bool mimeVersion_ = false;
  bool received_ = false;
  bool from_ = false;
  bool date_ = false;
};

// Where a message's bytes come from.
enum class MailSource {
  Bytes,       // a file or standard input, as its bytes
  WindowText,  // the window's text as UTF-8: an 8-bit part whose characters all lie below
               // U+0100 is taken as their bytes and read in its charset
};

namespace mail {
class Reader;
}  // namespace mail

// Reads a message (or a mailbox of them) fed in pieces of bytes, cut anywhere, and hands the
// text shown of it to `out`, with CR LF breaks. The text must begin as MessageCheck says a
// message does. A text part's decoded bytes are kept in `held` (in memory when none is given)
// until it ends; an attachment is counted, not held.
class MailReader {
 public:
  // `makeHolder` makes the holders of what an alternative's parts gave until it has chosen
  // (in memory when none is given).
  MailReader(const Store& store, MailSource source, TextSink& out, PartHolder* held = nullptr,
             PartHolderMaker makeHolder = {});
  ~MailReader();
  MailReader(const MailReader&) = delete;
  MailReader& operator=(const MailReader&) = delete;

  void Put(std::string_view bytes);
  void Finish();

 private:
  std::unique_ptr<PartHolder> ownHolder_;  // when none was given
  std::unique_ptr<mail::Reader> reader_;
  void HandOnLongLine();
  void EndLine(std::string_view line);

  std::string line_;       // the line not yet ended, or what is kept back of it
  bool inPieces_ = false;  // the line is handed on in pieces
};

// The pass of whole mails in a chain: the text is held until MessageCheck has decided; a
// message goes to a MailReader, any other text to the passes `plain` builds, which convert it as
// if the option were off.
class MailPass final : public TextSink {
 public:
  using Stage = std::function<std::unique_ptr<TextSink>(TextSink& next)>;
  MailPass(const Store& store, Stage plain, TextSink& next);
  ~MailPass() override;

  void Put(std::u32string_view piece) override;
  void Finish() override;

 private:
  void Decide(MessageCheck::Verdict verdict);

  const Store& store_;
  Stage plain_;
  TextSink& next_;
  MessageCheck check_;
  Text held_;  // until it has decided
  std::unique_ptr<MailReader> reader_;
  std::unique_ptr<TextSink> plainPasses_;
};

}  // namespace sorvane
