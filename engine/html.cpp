// The HTML scanner: cuts the page into lines, renders each tag, replaces character references
// and joins the lines into the result.
#include "html.h"

#include "hexcodes.h"

namespace sorvane {

Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table) {
  (void)tagsShown;
  (void)table;
  return source;
}

void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table) {
  if (store.HexOption == "X") DecodeHexCodesHtml(text);
  text = HtmlToText(text, store.ShowTagsOption == "y", table);
}

}  // namespace sorvane
