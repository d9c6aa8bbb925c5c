#!/usr/bin/env bash
# A clipboard owner that never answers: Ctrl+B in the running window gives up on it within a few
# seconds (two allowed, the rest for a loaded machine), shows its message box ("The program that
# holds the clipboard does not answer.": its wording is checked in-process, X offers no way to
# read it here) and leaves the text area as it was; a quiet run gives up as quickly and ends
# with exit status 1.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: clipboard hang test skipped"; exit 0; }
if ! command -v cc >/dev/null || ! pkg-config --exists xcb; then
  echo "no C compiler or libxcb headers: clipboard hang test skipped"
  exit 0
fi

# The silent owner: takes CLIPBOARD, says "ready" and then ignores every request for its
# content; with an argument it answers the request for its formats (UTF8_STRING) and ignores
# only the request for the text itself. It ends when another program takes the clipboard, or
# after a minute at most.
cat >"$WORK/silent.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>
int main(int argc, char** argv) {
  alarm(60);
  xcb_connection_t* connection = xcb_connect(0, 0);
  if (xcb_connection_has_error(connection)) return 2;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, 0);
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), 0);
  if (!atom) return 2;
  xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atom->atom), 0);
  if (!owner || owner->owner != window) return 2;
  xcb_intern_atom_reply_t* targets = 0;
  xcb_intern_atom_reply_t* utf8 = 0;
  if (argc > 1) {
    targets = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 7, "TARGETS"), 0);
    utf8 = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 11, "UTF8_STRING"), 0);
  }
  printf("ready\n");
  fflush(stdout);
  xcb_generic_event_t* event;
  while ((event = xcb_wait_for_event(connection)) != 0) {
    const int type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST && targets) {
      xcb_selection_request_event_t* request = (xcb_selection_request_event_t*)event;
      if (request->target == targets->atom) {
        xcb_atom_t list[2] = {targets->atom, utf8->atom};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor,
                            request->property, XCB_ATOM_ATOM, 32, 2, list);
        xcb_selection_notify_event_t notify = {0};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        xcb_send_event(connection, 0, request->requestor, 0, (const char*)&notify);
        xcb_flush(connection);
      }
    }
    free(event);
    if (type == XCB_SELECTION_CLEAR) return 0;
  }
  return 0;
}
C
# shellcheck disable=SC2046
cc -o "$WORK/silent" "$WORK/silent.c" $(pkg-config --cflags --libs xcb) ||
  Fail "could not build the silent clipboard owner"

"$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!
# The program's visible top-level windows titled "Sorvane": the main window, then message boxes.
Windows() { xdotool search --onlyvisible --pid "$window_pid" --name '^Sorvane$' 2>/dev/null || true; }
WindowCount() { Windows | grep -c . || true; }
HasWindow() { [ "$(WindowCount)" -ge 1 ]; }
HasMessageBox() { [ "$(WindowCount)" -ge 2 ]; }
HasNoMessageBox() { [ "$(WindowCount)" -eq 1 ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.log")"
window=$(Windows | head -n 1)
Activate() { xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"; }

# Some text in the text area first, through an ordinary conversion.
SetClipboard 'before\n'
printf 'before\n' >"$WORK/before"
Activate
xdotool key --clearmodifiers ctrl+b
WaitUntil 10 ClipboardHolds "$WORK/before" ||
  ExpectClipboard "$WORK/before" "Ctrl+B did not convert the first text"

# ExpectGivesUp WHO ARGS...: with the silent owner started with ARGS, Ctrl+B shows its message
# within 6 s, Return closes it, and the text area still holds the first text.
ExpectGivesUp() {
  local who=$1
  shift
  "$WORK/silent" "$@" >"$WORK/silent.out" &
  WaitUntil 10 grep -qx ready "$WORK/silent.out" || Fail "$who did not take the clipboard"

  Activate
  local start=$SECONDS
  xdotool key --clearmodifiers ctrl+b
  WaitUntil 6 HasMessageBox || Fail "no message 6 s after Ctrl+B with $who"
  echo "note: the window gave up on $who after about $((SECONDS - start)) s"

  # The message box has the focus; Return presses its OK button.
  local box name
  box=$(Windows | grep -vx "$window" | head -n 1)
  name=$(xdotool getwindowname "$box")
  [ "$name" = "Sorvane" ] || Fail "the message box is titled '$name'"
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" || true
  xdotool key --clearmodifiers Return
  WaitUntil 10 HasNoMessageBox || Fail "Return did not close the message box ($who)"

  # The window answers again, and Copy All (Ctrl+A) puts the text area on the clipboard; this
  # also takes the clipboard from the silent owner, which then ends.
  Activate
  xdotool key --clearmodifiers ctrl+a
  WaitUntil 10 ClipboardHolds "$WORK/before" ||
    ExpectClipboard "$WORK/before" "the text area changed after $who"
}

ExpectGivesUp "an owner that answers nothing"
ExpectGivesUp "an owner that names its formats only" formats

xdotool key --clearmodifiers ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program"

# The quiet run: its message box within 6 s, then exit status 1, the clipboard left alone.
"$WORK/silent" >"$WORK/silent.out" &
silent_pid=$!
WaitUntil 10 grep -qx ready "$WORK/silent.out" || Fail "the silent owner did not take the clipboard"
"$BINARY" /Q </dev/null >"$WORK/quiet.log" 2>&1 &
quiet_pid=$!
QuietBox() { xdotool search --onlyvisible --pid "$quiet_pid" --name '^Sorvane$' 2>/dev/null | head -n 1; }
HasQuietBox() { [ -n "$(QuietBox)" ]; }
WaitUntil 6 HasQuietBox || Fail "the quiet run showed no message 6 s after it started"
box=$(QuietBox)
xdotool windowfocus --sync "$box" || true
xdotool key --clearmodifiers Return
WaitUntil 10 Ended "$quiet_pid" ||
  Fail "the quiet run did not end after its message (box shown: $(QuietBox)): $(cat "$WORK/quiet.log")"
quiet_status=0
wait "$quiet_pid" || quiet_status=$?
[ "$quiet_status" -eq 1 ] || Fail "the quiet run ended with $quiet_status, not 1: $(cat "$WORK/quiet.log")"
# The silent owner ends when another program takes the clipboard: it still holds it.
Alive "$silent_pid" || Fail "the quiet run took the clipboard from its silent owner"

echo "clipboard hang: all checks passed"
