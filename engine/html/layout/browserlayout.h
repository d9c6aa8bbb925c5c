// The browser layout: an HTML page laid out as text the way browsers display it. Elements are
// read by name and attributes by name, white space is collapsed outside preformatted text,
// blocks stand on lines of their own, lists get markers and indentation, quotes "> " prefixes,
// tables aligned columns, and links reference numbers listed at the end.
#pragma once

#include <memory>
#include <string_view>

#include "html/charnames.h"
#include "pipeline/keptlines.h"
#include "pipeline/pieces.h"
#include "text/text.h"

namespace sorvane {

// The layout as a pass: takes the page (CR LF or bare LF line breaks) in pieces cut anywhere
// and hands on its text. What it holds is bounded: a tag's attributes, a table until it ends
// (one larger than a few megabytes is laid out unaligned as it comes) and the link targets
// (beyond a few megabytes in a temporary file). When `kept` is given, it is told which lines of
// the text stand as they are: those of preformatted text and of tables.
class BrowserLayoutPass final : public TextSink {
 public:
  BrowserLayoutPass(bool showTags, const CharacterNameTable& names, TextSink& next,
                    KeptLines* kept = nullptr);
  ~BrowserLayoutPass() override;

  void Put(std::u32string_view piece) override;
  void Finish() override;

  class Layout;

 private:
  std::unique_ptr<Layout> layout_;
};

// The page `source` laid out as text.
Text BrowserLayoutToText(std::u32string_view source, bool showTags,
                         const CharacterNameTable& names);

}  // namespace sorvane
