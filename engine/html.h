// The HTML scanner: renders an HTML page as readable text.
#pragma once

#include "charnames.h"
#include "store.h"
#include "text.h"

namespace sorvane {

// The page `source` (CR LF or bare LF line breaks) as readable text.
Text HtmlToText(const Text& source, bool tagsShown, const CharacterNameTable& table);

// The passes of an HTML conversion: hex codes when HexOption is "X", then the scanner.
void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table);

}  // namespace sorvane
