// The clipboard server: a background copy of the program that keeps a quiet run's result on
// the clipboard after the quiet run has ended.
#pragma once

class QString;

namespace sorvane {

inline constexpr const char* ClipboardServerFlag = "--serve-clipboard";

// Puts `text` (LF line breaks) on the clipboard and makes it outlive this process: under X11 a
// background copy of the program takes the clipboard over and serves it until another program
// sets or clears it. Returns true once the copy owns the clipboard, or at once where the
// platform keeps the clipboard itself; false when the copy could not be started or did not
// take the clipboard over within a few seconds (the text is on the clipboard all the same, but
// only for as long as this process runs). The event loop runs while it waits.
bool KeepOnClipboardAfterExit(const QString& text);

// The background copy's own main (`ClipboardServerFlag` as the first argument): takes the text
// from standard input (UTF-8), puts it on the clipboard and serves it until another program
// sets or clears the clipboard, or for a day at most. Refuses to run outside X11.
int RunClipboardServer(int argc, char** argv);

}  // namespace sorvane
