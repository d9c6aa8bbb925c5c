// Ligatures and form feeds: ligature characters become their letters, and form feeds go.
#include "pdf/pdfparts.h"

namespace sorvane {

void AppendWithLetters(Text& to, std::u32string_view text) {
  // The stretches between ligatures go in one piece each.
  while (!text.empty()) {
    std::size_t stretch = 0;
    while (stretch < text.size() && !IsLigature(text[stretch])) ++stretch;
    to.append(text.substr(0, stretch));
    if (stretch == text.size()) break;
    to.append(LigatureLetters(text[stretch]));
    text.remove_prefix(stretch + 1);
  }
}

std::u32string_view LigatureLetters(char32_t ch) {
  switch (ch) {
    case U'\uFB00':
      return U"ff";
    case U'\uFB01':
      return U"fi";
    case U'\uFB02':
      return U"fl";
    case U'\uFB03':
      return U"ffi";
    case U'\uFB04':
      return U"ffl";
    case U'\uFB05':
      return U"\u017Ft";
    case U'\uFB06':
      return U"st";
    default:
      return U"";
  }
}

void PdfCopyPass::GoOnWithOpenLine(std::u32string_view segment) {
  const unsigned marks = MarksOf(segment);
  if ((marks & (LigatureMark | FormFeedMark)) == 0) {
    out_.append(segment);
  } else {
    for (const char32_t ch : segment) {
      if (ch == FormFeed) {
        formFeedNext_ = true;
        continue;
      }
      const std::u32string_view letters = LigatureLetters(ch);
      if (letters.empty()) {
        out_.push_back(ch);
      } else {
        out_.append(letters);
      }
    }
  }
  if (!segment.empty() && segment.back() == Lf) {
    ++textLines_;
    lineOpen_ = false;
    lastPageNumber_ = Text::npos;
  }
}

void PdfCopyPass::HandOnOpenLine() {
  // A line this long is no page furniture: what is held is decided, and the line goes on as it
  // comes.
  if (pending_) Occurs(pendingShape_);
  pending_ = false;
  Release(0);
  std::size_t kept = 0;
  for (const char32_t ch : line_) {
    if (ch == FormFeed) {
      formFeedNext_ = true;
    } else {
      line_[kept++] = ch;
    }
  }
  line_.resize(kept);
  out_.append(line_);
  line_.clear();
  lineMarks_ = 0;
  lineOpen_ = true;
}

}  // namespace sorvane
