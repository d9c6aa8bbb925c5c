// The check for a message, and the lines a mailbox sets apart.
#include <cstddef>
#include <string>

#include "mail/headers.h"
#include "mail/mail.h"
#include "mail/reader.h"
#include "text/ascii.h"

namespace sorvane {
namespace mail {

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

}  // namespace sorvane
