// The windowed program: start-up, the main window, and the quiet run.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program/commandline.h"

namespace sorvane {

class Platform;
class ShowFile;

// The first argument that asks for a file to be opened in the window: "--open FILE".
inline constexpr const char* OpenFileFlag = "--open";

// The program's arguments as the window reads them: "--open FILE" first names a file to open as
// File > Open opens it once start-up is done ("--open" alone, as the desktop entry gives it
// without a file, opens nothing); the arguments after it (all of them without it) are the
// command line.
struct WindowArguments {
  std::optional<std::string> OpenFile;  // the bytes of FILE
  std::vector<std::string> CommandLine;
};
WindowArguments SplitWindowArguments(const std::vector<std::string>& arguments);

// The program's command line as the platform hands it over, without "--open FILE".
CommandLineText ProgramCommandLine(Platform& platform);

// Hands a quiet run's result to whatever keeps it on the clipboard after the program has
// ended: "" once it is kept, otherwise why it could not be.
using ClipboardKeeper = std::function<QString(const QString&)>;

// What start-up leaves to do.
struct StartOutcome {
  bool ShowWindow = true;  // false: the program ends now, with ExitStatus
  int ExitStatus = 0;
};

// Runs start-up on `window` with the program's command line. A quiet run converts the
// clipboard's text and hands the result to `keepOnClipboard`; nothing in this process sets the
// clipboard, so when the result cannot be kept the clipboard holds what it held, the reason
// goes to standard error and a message box, and the exit status is 1. The window of a quiet
// run is never shown. Any other start opens the file that "--open" names, with Open's messages.
StartOutcome StartWindow(ShowFile& window, Platform& platform,
                         const ClipboardKeeper& keepOnClipboard);

int RunWindow(int argc, char** argv);

}  // namespace sorvane
