// The line reflow of TXT mode.
#pragma once

#include "store.h"
#include "text.h"

namespace sorvane {

// Joins the lines inside paragraphs and keeps the breaks that carry structure, removing leading
// blanks and prestrings as the settings of `store` (and its Prestring) say. Linear in the
// length of the text. A bare LF counts as a break too.
void Reflow(Text& text, const Store& store);

}  // namespace sorvane
