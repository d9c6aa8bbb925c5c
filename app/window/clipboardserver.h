// The clipboard server: a background copy of the program that keeps a text on the X11
// clipboard after the program has ended, for a quiet run's result and for the window's text.
#pragma once

class QString;

namespace sorvane {

inline constexpr const char* ClipboardServerFlag = "--serve-clipboard";

// Hands `text` (LF line breaks) to a background copy of the program, which takes the X11
// clipboard itself and serves it until another program takes the clipboard over; this process
// never sets the clipboard here. The event loop runs while the copy starts, so that a clipboard
// this process still owns stays served. Returns "" once the copy has reported that it owns the
// clipboard (and this process no longer does). Otherwise the copy is ended and the clipboard
// left as it was, and the result says why: no temporary file for the text, no copy started,
// the copy ended, or it did not report within a few seconds.
QString HandToClipboardServer(const QString& text);

// At the end of the windowed program: when an X display is at hand and this process owns the
// clipboard, hands its text to the server, so that it stays after the program has ended (with
// a clipboard manager or without one). "" when that worked or there was nothing to keep; else
// why the text will go with the program.
QString KeepClipboardAfterExit();

// The background copy's own main (`ClipboardServerFlag` as the first argument): takes the text
// from standard input (UTF-8), puts it on the clipboard, reports "owned" on standard output
// (which it then closes) and serves the text until another program sets or clears the
// clipboard, or for a day at most. Refuses to run outside X11.
int RunClipboardServer(int argc, char** argv);

}  // namespace sorvane
