// The clipboard server: a background copy of the program that keeps a quiet run's result on
// the clipboard after the quiet run has ended.
#pragma once

namespace sorvane {

inline constexpr const char* ClipboardServerFlag = "--serve-clipboard";

int RunClipboardServer(int argc, char** argv);

}  // namespace sorvane
