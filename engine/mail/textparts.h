// The text of a part once it is decoded, converted as the part's type asks. (The Reader of
// reader.h reads the parts; this is what becomes of their text.)
#pragma once

#include <vector>

#include "bytes/charsets.h"
#include "pipeline/pieces.h"

#include "html/charnames.h"
#include "mail/partholder.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane::mail {

// Every LF and every CR LF of `text` as CR LF.
Text WithCrLfBreaks(const Text& text);

// A text/plain part: re-flowed on its own as a whole text, with the options of `store` (hex
// codes aside: they are read by the part's transfer encoding).
Text ReflowedPart(const Text& text, const Store& store);

// Parts held as their bytes in `charset`, read from them a piece at a time, so that only the
// bytes are held; each result goes to `out`, which is not finished. The room the pieces are read
// into is kept from one part to the next.
class PartReading {
 public:
  // A text/plain part re-flowed, read twice: once to measure its lines.
  void Reflow(PartHolder& bytes, Charset& charset, const Store& store, TextSink& out);
  // A format=flowed part unflowed, as UnflowedPart does.
  void Unflow(PartHolder& bytes, Charset& charset, bool delSp, const Store& store, TextSink& out);
  // A text/html part laid out, as LaidOutPart does.
  void LayOut(PartHolder& bytes, Charset& charset, const CharacterNameTable& names, TextSink& out);
  // Any other text part as it stands, with CR LF breaks.
  void Pass(PartHolder& bytes, Charset& charset, TextSink& out);

 private:
  void Decode(PartHolder& bytes, Charset& charset, TextSink& sink);

  std::vector<char> room_;
};

// A format=flowed part unflowed: space-stuffing taken off, each run of flowed lines of one quote
// depth joined into one line (with `delSp`, without the blank before each line end), the depth
// shown as prestrings as the prestring option says. Not re-flowed again.
Text UnflowedPart(const Text& text, bool delSp, const Store& store);

// A text/html part laid out as a browser does, without format tags.
Text LaidOutPart(const Text& text, const CharacterNameTable& names);

}  // namespace sorvane::mail
