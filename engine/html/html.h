// The HTML scanner: renders an HTML page as readable text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "html/charnames.h"
#include "html/tags.h"
#include "pipeline/pieces.h"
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
  // Replaces the references of a line that comes in pieces: an opener, a body of a few
  // characters and a ";". A reference is decided once the characters that can hold its ";" have
  // come or the line has ended, so only those wait.
  class References {
   public:
    References(std::u32string_view opener, size_t maxLength)
        : opener_(opener), maxLength_(maxLength) {}
    template <typename Replace, typename Out>
    void Take(std::u32string_view text, const Replace& replace, const Out& out);
    template <typename Replace, typename Out>
    void EndLine(const Replace& replace, const Out& out);
    bool Waiting() const { return !waiting_.empty(); }

   private:
    template <typename Replace, typename Out>
    size_t Decide(std::u32string_view text, bool lineEnd, const Replace& replace, const Out& out);

    std::u32string_view opener_;
    size_t maxLength_;
    Text waiting_;   // from the first "&" not yet decided on
    Text replaced_;  // what takes the place of a reference
  };

  void TakeSource(std::u32string_view text);
  void BeginSourceLine();
  void EndSourceLine(bool last);
  void ReleaseTrailing();
  void TakeContent(std::u32string_view text);
  void AppendToTag(std::u32string_view text);
  void RenderHeldTag();
  template <typename Tag>
  void RenderTagText(Tag tag);
  template <typename Tag>
  void TakeTagPart(Tag part, bool inUpperCase);
  void TakeScanned(std::u32string_view text);
  void ReplaceReferences(bool lineEnd);
  void Hold(std::u32string_view text);
  void LetLineGoOn();
  void EndLine();
  bool AppendNamedReplacement(std::u32string_view name, Text& out) const;
  void Emit(std::u32string_view text);
  void ReleaseHeldBlanks();
  void Flush();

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
  // The text after that "<" (a tag taking in lines has a blank for each): in tag_, or once it is
  // long and while its characters all lie below 256, in narrowTag_ a byte each.
  Text tag_;
  std::u8string narrowTag_;
  bool wideTag_ = false;     // it is long and holds a character from 256 on
  Text lowered_;             // a tag text in lower case
  bool skipBlanks_ = false;  // blanks after a tag that indents are dropped
  RenderedTag rendered_;
  Text scanned_;  // the line scanned, its references not yet replaced
  References numeric_;
  References named_;
  HeldText line_;              // what the line gives, until its fate is known
  bool lineGoesOn_ = false;    // then it goes on as it comes
  bool lineGaveText_ = false;  // and has given some

  Text out_;               // result not yet handed on
  size_t heldBlanks_ = 0;  // blanks at the end of the result, not yet handed on
  bool heldCr_ = false;    // and a CR after them
};

// The page `source` (CR LF or bare LF line breaks) as readable text.
Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table);

}  // namespace sorvane
