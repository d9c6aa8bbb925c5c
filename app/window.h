// The windowed program: start-up, the main window, and the quiet run.
#pragma once

#include <QString>
#include <functional>

#include "commandline.h"

namespace sorvane {

class Platform;
class ShowFile;

// The program's command line as the platform hands it over.
CommandLineText ProgramCommandLine(Platform& platform);

// Runs start-up on `window` with the program's command line; true when the window is to be
// shown. A quiet run converts the clipboard and hands the result to `keepOnClipboard`, which
// leaves it there after the program has ended; the window is never shown.
bool StartWindow(ShowFile& window, Platform& platform,
                 const std::function<bool(const QString&)>& keepOnClipboard);

int RunWindow(int argc, char** argv);

}  // namespace sorvane
