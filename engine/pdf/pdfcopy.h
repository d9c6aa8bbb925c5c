// The clean-up of text copied from a PDF, before its lines are measured and reflowed: ligature
// characters become their letters, form feeds go, and so do page numbers and running headers and
// footers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/recenttable.h"
#include "pipeline/pieces.h"
#include "text/letters.h"
#include "text/text.h"

namespace sorvane {

// The ligatures U+FB00 to U+FB06 as their letters; "" for any other character.
std::u32string_view LigatureLetters(char32_t ch);

// How much the clean-up holds. Whether a line is page furniture is known only once later lines
// are there, so the last lines are held: a line is decided once `windowLines` lines follow it,
// or once the lines held come to `windowChars` characters, or at the end of the text.
struct PdfCopyLimits {
  std::size_t windowLines = 400;                   // some six pages
  std::size_t windowChars = std::size_t{1} << 18;  // 256 Ki characters
  // Lines told apart by their shape: the table stays small enough to be read fast, and still
  // holds the shapes of far more pages than the window.
  std::size_t shapes = std::size_t{1} << 12;
};

// The lines that a clean-up of a text removed, by their numbers (each line of the text counted,
// from 0), so that a clean-up of the same text again removes them without deciding again. Holds at
// most so many; a record of more, or of a clean-up that did not finish, is of no use.
class PdfCopyDecisions {
 public:
  static constexpr std::size_t MostLines = std::size_t{1} << 16;
  explicit PdfCopyDecisions(std::size_t mostLines = MostLines) : mostLines_(mostLines) {}
  bool Usable() const { return finished_ && !overflowed_; }

 private:
  friend class PdfCopyPass;
  void Add(std::size_t line) {
    if (removed_.size() < mostLines_) {
      removed_.push_back(line);
    } else {
      overflowed_ = true;
    }
  }

  std::size_t mostLines_;
  std::vector<std::size_t> removed_;  // in the order of the text
  bool overflowed_ = false;
  bool finished_ = false;
};

// Removes, of a text fed in pieces:
// - the form feeds, and a line that holds nothing else but blanks;
// - page-number lines ("12", "- 12 -", "Page 12", "12 / 40", "Page 12 of 40", a Roman numeral)
//   where at least three of them in a row, Arabic and Roman numbers counted apart, each hold a
//   greater number than the one before;
// - a line of at most 100 characters that occurs, apart from its digits, three or more times in
//   a row where its last number grows from each occurrence to the next and at least two words
//   stand beside its numbers, or where each occurrence but the first and the last stands next to
//   a page-number line (blank lines between not counted) or right after a form feed.
// A line goes with its break, so the lines on either side of it meet.
class PdfCopyPass final : public TextSink {
 public:
  explicit PdfCopyPass(TextSink& next, PdfCopyLimits limits = {});
  // Keeps in `decisions` what this clean-up removes.
  void RecordInto(PdfCopyDecisions& decisions) { record_ = &decisions; }
  // Removes what an earlier clean-up of the same text with the same limits removed, as
  // `decisions` (usable) holds it, without deciding again.
  void Replay(const PdfCopyDecisions& decisions) { replay_ = &decisions; }
  void Put(std::u32string_view piece) override;
  void Finish() override;

  // A run of lines that grow in number, as far as it reaches.
  struct Run {
    bool started = false;
    std::uint64_t last = 0;    // the number of the last line of the run
    std::size_t length = 0;    // lines in the run
    std::size_t members[2]{};  // its first two lines
  };

 private:
  struct HeldLine {
    Text text;               // with its break
    std::size_t number = 0;  // among all lines of the text
    bool removed = false;
  };
  // The lines held, oldest first; a line that leaves lends its room to one that comes.
  class HeldLines {
   public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    HeldLine& operator[](std::size_t k) { return ring_[(start_ + k) % ring_.size()]; }
    const HeldLine& operator[](std::size_t k) const { return ring_[(start_ + k) % ring_.size()]; }
    HeldLine& front() { return (*this)[0]; }
    HeldLine& back() { return (*this)[size_ - 1]; }
    // Takes `text`, which is left with the room of a line let go before.
    void push_back(Text& text, std::size_t number) {
      if (size_ == ring_.size()) {
        // (grows the ring, its lines in order from its start)
        std::vector<HeldLine> larger(ring_.size() < 8 ? 8 : 2 * ring_.size());
        for (std::size_t k = 0; k < size_; ++k) larger[k] = std::move((*this)[k]);
        ring_.swap(larger);
        start_ = 0;
      }
      HeldLine& line = (*this)[size_++];
      line.text.swap(text);
      line.number = number;
      line.removed = false;
    }
    void pop_front() {
      start_ = (start_ + 1) % ring_.size();
      --size_;
    }

   private:
    std::vector<HeldLine> ring_;
    std::size_t start_ = 0;
    std::size_t size_ = 0;
  };
  // What a line that may be a running header or footer is, until the next line tells whether it
  // stands next to a page-number line.
  struct ShapeLine {
    std::size_t line = 0;
    std::uint64_t shape = 0;
    bool numbered = false;   // holds a number, and two words beside its numbers
    std::uint64_t last = 0;  // its last number
    bool afterFormFeed = false;
    // The page-number lines right before and after it (blank lines between not counted), or
    // npos.
    std::size_t pageBefore = Text::npos;
    std::size_t pageAfter = Text::npos;
  };
  struct Shape {
    Run growing;
    // Occurrences in a row, each but the first and the last anchored.
    std::size_t length = 0;
    std::size_t members[2]{};
    ShapeLine previous;
  };

  // The pass (pdfcopy.cpp).
  void TakeLine();
  void Mark(std::size_t line);
  void Release(std::size_t keep);
  // Whether the record replayed removes line `number` of the text.
  bool Replayed(std::size_t number);

  // Ligatures and form feeds (ligatures.cpp).
  void HandOnOpenLine();
  void GoOnWithOpenLine(std::u32string_view segment);

  // Page-number lines (pagenumbers.cpp).
  void GrowRun(Run& run, std::size_t line, std::uint64_t number);
  // Whether `line` is a page-number line that goes, or one of a run of two so far.
  bool IsPageFurniture(std::size_t line) const;

  // Running headers and footers (furniture.cpp).
  // `digits`: whether the line holds any digit.
  void Classify(std::size_t line, std::u32string_view content, bool afterFormFeed, bool digits);
  void Occurs(const ShapeLine& occurrence);
  // Whether an occurrence of a shape stands right after a form feed or next to page furniture.
  bool Anchored(const ShapeLine& occurrence) const;

  PieceBuffer out_;
  const PdfCopyLimits limits_;
  Letters letters_;
  Text line_;                  // the line under way, ligatures replaced
  unsigned lineMarks_ = 0;     // the marks of its characters (pdfparts.h)
  Text shape_;                 // a line's shape, each of its numbers one mark
  bool lineOpen_ = false;      // a long line is handed on as it comes: it is no page furniture
  bool formFeedNext_ = false;  // the next line comes right after a form feed
  HeldLines held_;
  std::size_t firstHeld_ = 0;  // the number of the first held line
  std::size_t heldChars_ = 0;
  std::size_t lines_ = 0;      // lines taken so far
  std::size_t textLines_ = 0;  // lines ended so far, those that went or went on as they came too
  Run arabic_;
  Run roman_;
  std::size_t lastPageNumber_ = Text::npos;  // the last line but blank ones, if a page number
  bool pending_ = false;
  ShapeLine pendingShape_;
  // The shapes seen; the one seen least recently makes room, and counts from nothing when it comes
  // again.
  RecentTable<Shape> shapes_;
  PdfCopyDecisions* record_ = nullptr;
  const PdfCopyDecisions* replay_ = nullptr;
  std::size_t replayed_ = 0;  // the removed lines of `replay_` passed
};

}  // namespace sorvane
