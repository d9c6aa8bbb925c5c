// The clean-up of text copied from a PDF as a pass: the lines are held until it is known whether
// they are page furniture, and those that are not are handed on.
#include "pdf/pdfcopy.h"

#include "pdf/pdfparts.h"

namespace sorvane {
namespace {

constexpr std::size_t HandOnLength = 4096;

}  // namespace

PdfCopyPass::PdfCopyPass(TextSink& next, PdfCopyLimits limits)
    : out_(next, HandOnLength), limits_(limits), shapes_(limits.shapes) {}

void PdfCopyPass::Put(std::u32string_view piece) {
  while (!piece.empty()) {
    // A line at a time, up to its LF or the end of the piece.
    const std::size_t lf = FindCharacter(piece, Lf, 0);
    const std::size_t length = lf == Text::npos ? piece.size() : lf + 1;
    const std::u32string_view segment = piece.substr(0, length);
    piece.remove_prefix(length);
    if (lineOpen_) {
      GoOnWithOpenLine(segment);
      continue;
    }
    const unsigned marks = MarksOf(segment);
    if (replay_ != nullptr && line_.empty() && lf != Text::npos &&
        (marks & (LigatureMark | FormFeedMark)) == 0) {
      // A whole line with nothing to replace goes on as it is, or goes.
      if (!Replayed(textLines_++)) out_.append(segment);
      out_.HandOnWhenFull();
      continue;
    }
    lineMarks_ |= marks;
    if ((marks & LigatureMark) != 0) {
      AppendWithLetters(line_, segment);
    } else {
      line_.append(segment);
    }
    if (lf != Text::npos) {
      TakeLine();
    } else if (line_.size() > limits_.windowChars) {
      HandOnOpenLine();
    }
  }
  out_.HandOnWhenFull();
}

void PdfCopyPass::Finish() {
  if (!line_.empty()) TakeLine();
  if (pending_) Occurs(pendingShape_);
  pending_ = false;
  Release(0);
  if (record_ != nullptr) record_->finished_ = true;
  out_.Finish();
}

void PdfCopyPass::TakeLine() {
  const bool ended = !line_.empty() && line_.back() == Lf;
  if (line_.size() - (ended ? 1 : 0) > limits_.windowChars) {
    // A line too long for the window is no page furniture, whether it came whole or in pieces.
    if (ended) line_.pop_back();
    HandOnOpenLine();
    if (ended) GoOnWithOpenLine(U"\n");
    return;
  }
  const std::size_t number = textLines_++;
  // The break: an LF, with a CR before it.
  std::size_t contentEnd = line_.size();
  if (contentEnd > 0 && line_[contentEnd - 1] == Lf) --contentEnd;
  if (contentEnd > 0 && line_[contentEnd - 1] == Cr) --contentEnd;
  bool afterFormFeed = formFeedNext_;
  formFeedNext_ = false;
  // (the marks of a line hold for it once its ligatures are letters: they are no digits)
  const unsigned marks = lineMarks_;
  lineMarks_ = 0;
  const bool formFeed = (marks & FormFeedMark) != 0;
  if (formFeed) {
    bool before = true;  // no other character but white space before it
    std::size_t kept = 0;
    for (std::size_t k = 0; k < line_.size(); ++k) {
      const char32_t ch = line_[k];
      if (ch == FormFeed) {
        if (before) afterFormFeed = true;
        if (!before) formFeedNext_ = true;
        continue;
      }
      if (k < contentEnd && ch != Blank && ch != Tab) before = false;
      line_[kept++] = ch;
    }
    contentEnd -= line_.size() - kept;
    line_.resize(kept);
  }
  const std::u32string_view content = std::u32string_view(line_).substr(0, contentEnd);
  if (formFeed && Trimmed(content).empty()) {
    // A page break alone on its line goes with its line.
    line_.clear();
    formFeedNext_ = true;
    return;
  }
  const std::size_t line = lines_++;
  if (replay_ != nullptr) {
    if (!Replayed(number)) {
      out_.append(line_);
      out_.HandOnWhenFull();
    }
    line_.clear();
    return;
  }
  heldChars_ += line_.size();
  held_.push_back(line_, number);
  Classify(line, std::u32string_view(held_.back().text).substr(0, contentEnd), afterFormFeed,
           (marks & DigitMark) != 0);
  line_.clear();
  Release(limits_.windowLines);
}

bool PdfCopyPass::Replayed(std::size_t number) {
  // (a line that went on as it came here may have gone before, where the text came in other
  // pieces: it stays, as it would here)
  const std::vector<std::size_t>& removed = replay_->removed_;
  while (replayed_ < removed.size() && removed[replayed_] < number) ++replayed_;
  if (replayed_ == removed.size() || removed[replayed_] != number) return false;
  ++replayed_;
  return true;
}

void PdfCopyPass::Mark(std::size_t line) {
  if (line >= firstHeld_ && line - firstHeld_ < held_.size())
    held_[line - firstHeld_].removed = true;
}

void PdfCopyPass::Release(std::size_t keep) {
  while (!held_.empty() && (held_.size() > keep || heldChars_ > limits_.windowChars)) {
    // A line that leaves waits no longer for the line after it.
    if (pending_ && pendingShape_.line == firstHeld_) {
      Occurs(pendingShape_);
      pending_ = false;
    }
    HeldLine& front = held_.front();
    if (!front.removed) {
      out_.append(front.text);
    } else if (record_ != nullptr) {
      record_->Add(front.number);
    }
    heldChars_ -= front.text.size();
    held_.pop_front();
    ++firstHeld_;
    out_.HandOnWhenFull();
  }
}

}  // namespace sorvane
