#!/usr/bin/env bash
# The clipboard as the running window's mirror under a real X server: typing reaches the
# clipboard once, after the pause; a cut holds the clipboard through further typing until the
# paste, and the pasted text reaches it after that.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: clipboard mirror test skipped"; exit 0; }
if ! command -v cc >/dev/null || ! pkg-config --exists x11 xfixes; then
  echo "no C compiler or XFixes headers: clipboard mirror test skipped"
  exit 0
fi

# The monitor: one line for every change of the clipboard's owner, as XFixes reports them.
cat >"$WORK/monitor.c" <<'C'
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <unistd.h>
int main(void) {
  alarm(120);
  Display* display = XOpenDisplay(0);
  if (!display) return 2;
  int eventBase, errorBase;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return 2;
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  XFixesSelectSelectionInput(display, DefaultRootWindow(display), clipboard,
                             XFixesSetSelectionOwnerNotifyMask);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == eventBase + XFixesSelectionNotify) {
      printf("change\n");
      fflush(stdout);
    }
  }
}
C
# shellcheck disable=SC2046
cc -o "$WORK/monitor" "$WORK/monitor.c" $(pkg-config --cflags --libs x11 xfixes) ||
  Fail "could not build the clipboard monitor"

"$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!
Windows() { xdotool search --onlyvisible --pid "$window_pid" --name '^Sorvane$' 2>/dev/null || true; }
HasWindow() { [ -n "$(Windows)" ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.log")"
window=$(Windows | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 200 200 click 1

"$WORK/monitor" >"$WORK/changes" &
WaitUntil 10 grep -qx ready "$WORK/changes" || Fail "the clipboard monitor did not start"
Changes() { grep -cx change "$WORK/changes" || true; }

# Twenty characters, typed faster than the pause: one change of the clipboard, once typing
# has stopped, and it holds the whole text.
xdotool type --delay 40 'twenty characters ok'
printf 'twenty characters ok' >"$WORK/typed"
WaitUntil 10 ClipboardHolds "$WORK/typed" || ExpectClipboard "$WORK/typed" "the typed text"
sleep 1
[ "$(Changes)" -eq 1 ] || Fail "typing 20 characters changed the clipboard $(Changes) times"

# "alpha beta": "alpha " cut, a blank typed at the end, then pasted there.
xdotool key --clearmodifiers ctrl+n
xdotool type --delay 40 'alpha beta'
xdotool key --clearmodifiers ctrl+Home ctrl+shift+Right ctrl+x
printf 'alpha ' >"$WORK/cut"
WaitUntil 10 ClipboardHolds "$WORK/cut" || ExpectClipboard "$WORK/cut" "Ctrl+X did not cut 'alpha '"
xdotool key --clearmodifiers ctrl+End space
sleep 1
ExpectClipboard "$WORK/cut" "the change after the cut replaced the cut text"
xdotool key --clearmodifiers ctrl+v
printf 'beta alpha ' >"$WORK/pasted"
WaitUntil 10 ClipboardHolds "$WORK/pasted" ||
  ExpectClipboard "$WORK/pasted" "the text area after the paste did not reach the clipboard"

xdotool key --clearmodifiers ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program"
echo "clipboard mirror: all checks passed"
