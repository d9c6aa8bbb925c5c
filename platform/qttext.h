// Text between Qt and the engine: the engine's CR LF breaks become the platform's LF breaks on
// the way out, and a bare LF coming in becomes CR LF.
#pragma once

#include <QString>

#include "text/text.h"

namespace sorvane {

// Text with CR LF breaks as a QString with LF breaks.
QString ToQString(const Text& text);
// A QString with LF breaks as Text with CR LF breaks.
Text ToText(const QString& text);

// The same without any line-break conversion (names, paths, single-line texts). Both keep a
// lone surrogate, so that a file name's kept bytes (filenames.h) survive the round trip.
QString PlainQString(const Text& text);
Text PlainText(const QString& text);

}  // namespace sorvane
