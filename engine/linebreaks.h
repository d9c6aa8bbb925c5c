// The line-break conversion of a text read from a file: CR LF, LF-only and CR-only files all
// become CR LF text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text.h"

namespace sorvane {

struct LineBreakReport {
  bool MultipleCr = false;  // runs of CR before an LF were reduced to one CR
  int NewlineCode = 0;      // 10 or 13: the file was not in PC format and its breaks were
                            // converted; 0 otherwise
  bool TooLong = false;     // the converted text grew past `maxLength`
};

// Converts `text` in place. `maxLength` is the limit for the grown text, in characters.
LineBreakReport NormaliseLineBreaks(Text& text, size_t maxLength);

// The informative notices a report calls for, in the order they are shown. `docMode` chooses
// the wording ".TXT" or ".HTM".
std::vector<Text> LineBreakNotices(const LineBreakReport& report, const std::string& docMode);

}  // namespace sorvane
