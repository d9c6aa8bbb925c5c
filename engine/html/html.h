// The HTML scanner: renders an HTML page as readable text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "html/charnames.h"
#include "html/references.h"
#include "html/tags.h"
#include "pipeline/pieces.h"
#include "text/heldchars.h"
#include "text/heldtext.h"
#include "text/text.h"

namespace sorvane {

// The scanner as a pass: takes the page (CR LF or bare LF line breaks) in pieces cut anywhere
// and hands on its readable text. A line is scanned as it comes, its tags rendered and its
// references replaced; what it gives is held until its end, which decides whether it goes on (a
// line that ends inside a script gives nothing). A tag is held until its ">", the count of blanks
// at the end of the result until more result follows or the page ends.
class HtmlPass final : public TextSink {
 public:
  HtmlPass(bool tagsShown, const CharacterNameTable& table, TextSink& next);

  void Put(std::u32string_view piece) override;
  void Finish() override;

 private:
  void TakeSource(std::u32string_view text);
  void BeginSourceLine();
  void EndSourceLine(bool last);
  void ReleaseTrailing();
  void TakeContent(std::u32string_view text);
  void AppendToTag(std::u32string_view text);
  void RenderHeldTag();
  void RenderTagText(const CharsView& tag);
  enum class CharCase { AsTheyAre, Lower, Upper };
  void TakeTagChars(const CharsView& chars, CharCase shown);
  void TakeScanned(std::u32string_view text);
  void ReplaceReferences(bool lineEnd);
  void Hold(std::u32string_view text);
  void LetLineGoOn();
  void EndLine();
  void Emit(std::u32string_view text);
  void ReleaseHeldBlanks();

  const bool tagsShown_;
  const CharacterNameTable& table_;
  TextSink& next_;
  TagRenderState state_;
  bool separatorBlank_ = true;  // the line being scanned ends in a blank

  // The source line: its blanks at the start are dropped, and blanks at its end (with a CR
  // before its line feed) are counted until something else follows them on the line.
  bool sourceLineBegun_ = false;
  bool sourceLineHasText_ = false;
  size_t trailingBlanks_ = 0;
  bool trailingCr_ = false;

  bool inTag_ = false;  // a "<" has come without its ">"
  // The text after that "<" (a tag taking in lines has a blank for each).
  HeldChars tag_;
  Text tagChars_;            // a few thousand of a tag's characters, as they are handed on
  bool skipBlanks_ = false;  // blanks after a tag that indents are dropped
  RenderedTag rendered_;
  Text scanned_;  // the line scanned, its references not yet replaced
  ReferenceScanner numeric_;
  ReferenceScanner named_;
  HeldText line_;              // what the line gives, until its fate is known
  bool lineGoesOn_ = false;    // then it goes on as it comes
  bool lineGaveText_ = false;  // and has given some

  PieceBuffer out_;        // result not yet handed on
  size_t heldBlanks_ = 0;  // blanks at the end of the result, not yet handed on
  bool heldCr_ = false;    // and a CR after them
};

// The page `source` (CR LF or bare LF line breaks) as readable text.
Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table);

}  // namespace sorvane
