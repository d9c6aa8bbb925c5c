// The display the program will use, settled before Qt starts: the quiet run and the clipboard
// server need an X11 display, and a display that cannot be opened is reported here, where Qt
// would abort.
#pragma once

#include <iosfwd>
#include <optional>

namespace sorvane {

enum class DisplayUse { Window, QuietRun, ClipboardServer };

// Why the clipboard server refuses to run: here, and where Qt has started on another platform.
inline constexpr const char* ClipboardServerNeedsX11 = "the clipboard server runs under X11 only";

// Chooses the platform for `use` and checks that its display can be opened; `argc` and `argv`
// as main got them. The quiet run and the clipboard server use Qt's xcb platform whenever
// DISPLAY is set, unless QT_QPA_PLATFORM or "-platform" names one. Where the xcb platform
// would be used, the X display is opened once here. Returns the exit status when the program
// is to end at once, after the reason has gone to `err`.
std::optional<int> PrepareDisplay(DisplayUse use, int argc, char** argv, std::ostream& err);

}  // namespace sorvane
