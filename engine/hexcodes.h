// Decoding of "=FF"-style hex codes and "=" soft line breaks.
#pragma once

#include "text.h"

namespace sorvane {

// TXT variant: codes 32 to 255 become their character, codes 10 and 13 a CR LF, and an "=" at a
// line end joins the lines (keeping the break when the next line is quoted with `prestring`).
void DecodeHexCodesTxt(Text& text, const Text& prestring);

// HTML variant: only codes 32 to 255 are decoded.
void DecodeHexCodesHtml(Text& text);

}  // namespace sorvane
