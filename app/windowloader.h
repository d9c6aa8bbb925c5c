// The window's code is a library of its own, loaded only when a window or the clipboard is
// needed: the batch commands start without the window system's libraries.
#pragma once

namespace sorvane {

// The file name of the window library, and the name of its entry.
inline constexpr const char* WindowLibraryName = "libsorvane-window.so";
inline constexpr const char* WindowEntryName = "sorvane_window_main";

// The signature of the window library's entry: the program's main for everything that is not a
// batch command (the window, the quiet run, the help viewer, the clipboard server).
using WindowEntry = int (*)(int argc, char** argv);

// Loads the window library from beside the program (the build tree) or from lib/sorvane/window
// beside the program's bin directory (an installation, under any prefix), and runs its entry. When
// it is not there (the window's package is not installed) or cannot be loaded, says so on
// standard error and returns 1.
int RunWindowLibrary(int argc, char** argv);

}  // namespace sorvane
