// The two conversions as the window runs them: the plain-text conversion with its length check
// and marked-text path, and the HTML conversion.
#pragma once

#include "html/charnames.h"
#include "program/host.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane {

// The passes of a plain-text conversion run, whatever the mode: hex codes when HexOption is "X",
// then the reflow, with store.Prestring.
void RunPlainPasses(Text& text, const Store& store);

// The passes of an HTML conversion run, whatever the mode: hex codes when HexOption is "X", then
// the HTML scan with the names of `table`.
void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table);

// Converts `text` (or, with "Marked text only" ticked, the marked part of the text area) and
// shows the result. Returns false when the text was refused: too long, or nothing marked.
bool ConvertPlainText(Text& text, Store& store, Host& host);

// The passes of an HTML conversion with the character-name table read afresh from the data
// files, as every HTML conversion reads it.
void RunHtmlConversion(Text& text, const Store& store);

void ConvertHtmlText(Text& text, Store& store, Host& host);

}  // namespace sorvane
