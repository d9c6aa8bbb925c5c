// The prestrings of the line reflow: quote prefixes such as "> " at the start of a line.
#pragma once

#include "reflow/reflowrun.h"

namespace sorvane::reflow {

// Looks for the prestring behind the leading blanks of the line after and sets HasPrestring,
// PrestringDepth, PrestringWidth, BlanksAfterPrestring, QuoteStart, QuoteAfterShort and the
// values carried from line to line. Runs at every step, after LeadBlanks is measured.
void AnalysePrestrings(ReflowRun& run);

// Decides the break in front of a line after that begins with the prestring, as PrestringMode
// says ("K" keep all, "L" leave the first, "R" remove all); may change SkipCount and set
// KeepNextBreak. Answers Stay or Join.
Outcome DecidePrestringLine(ReflowRun& run);

}  // namespace sorvane::reflow
