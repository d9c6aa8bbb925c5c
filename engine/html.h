// The HTML scanner: renders an HTML page as readable text.
#pragma once

#include <cstddef>
#include <string_view>

#include "charnames.h"
#include "pieces.h"
#include "store.h"
#include "tags.h"
#include "text.h"

namespace sorvane {

// The scanner as a pass: takes the page (CR LF or bare LF line breaks) in pieces cut anywhere
// and hands on its readable text. It works a source line at a time and holds back that line,
// the source lines a tag runs over until its ">", and the count of blanks at the end of its
// result, which go when the page ends.
class HtmlPass final : public TextSink {
 public:
  HtmlPass(bool tagsShown, const CharacterNameTable& table, TextSink& next);

  void Put(std::u32string_view piece) override;
  void Finish() override;

 private:
  void TakeLine(std::u32string_view line, bool last);
  size_t ScanTags(std::u32string_view text, size_t closeFrom);
  std::u32string_view TagText(std::u32string_view tag);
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
  Text partial_;                // the start of a source line whose line feed has not come yet
  Text waiting_;                // from a "<" still without ">" on: the source lines it runs over
  Text scanned_;                // the line being scanned, its tags rendered
  Text lowered_;                // a tag text in lower case
  RenderedTag rendered_;
  Text numeric_;           // the line with its numeric references replaced
  Text named_;             // then with its named references replaced
  Text out_;               // result not yet handed on
  size_t heldBlanks_ = 0;  // blanks at the end of the result, not yet handed on
  bool heldCr_ = false;    // and a CR after them
};

// The page `source` (CR LF or bare LF line breaks) as readable text.
Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table);

// The passes of an HTML conversion: hex codes when HexOption is "X", then the scanner.
void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table);

}  // namespace sorvane
