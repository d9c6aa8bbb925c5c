// The text of a part once it is decoded, converted as the part's type asks. (mail.cpp reads the
// parts; this is what becomes of their text.)
#pragma once

#include <memory>

#include "html/charnames.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane::mail {

// Every LF and every CR LF of `text` as CR LF.
Text WithCrLfBreaks(const Text& text);

// A text/plain part: re-flowed on its own as a whole text, with the options of `store` (hex
// codes aside: they are read by the part's transfer encoding).
Text ReflowedPart(const Text& text, const Store& store);

// A format=flowed part unflowed: space-stuffing taken off, each run of flowed lines of one quote
// depth joined into one line (with `delSp`, without the blank before each line end), the depth
// shown as prestrings as the prestring option says. Not re-flowed again.
Text UnflowedPart(const Text& text, bool delSp, const Store& store);

// A text/html part laid out as a browser does, without format tags.
Text LaidOutPart(const Text& text, const CharacterNameTable& names);

}  // namespace sorvane::mail
