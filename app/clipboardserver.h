// The clipboard server: a background copy of the program that keeps a quiet run's result on
// the clipboard after the quiet run has ended.
#pragma once

class QString;

namespace sorvane {

inline constexpr const char* ClipboardServerFlag = "--serve-clipboard";

// Puts `text` on the clipboard and makes it outlive this process: a background copy of the
// program takes the clipboard over and serves it until another program sets it. Returns once
// the copy owns the clipboard (or at once where the platform keeps the clipboard itself);
// false when the copy could not be started.
bool KeepOnClipboardAfterExit(const QString& text);

// The background copy's own main.
int RunClipboardServer(int argc, char** argv);

}  // namespace sorvane
