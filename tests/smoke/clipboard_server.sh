#!/usr/bin/env bash
# The clipboard server under a real X server: it serves exactly the text it is given and ends
# by itself once another program takes the clipboard or clears it.
set -euo pipefail
source "$(dirname "$0")/x11.bash"

# StartServer FILE: starts the server with FILE as its text and waits until it serves it.
StartServer() {
  "$BINARY" --serve-clipboard <"$1" >/dev/null 2>"$WORK/server.err" &
  SERVER=$!
  WaitUntil 10 ClipboardHolds "$1" || ExpectClipboard "$1" "the server does not serve its text"
}

# ExpectServerEnds WHY: the server ends on its own, cleanly, within a few seconds.
ExpectServerEnds() {
  WaitUntil 5 Ended "$SERVER" || Fail "the server still runs 5 s after $1"
  local status=0
  wait "$SERVER" || status=$?
  [ "$status" -eq 0 ] || Fail "the server ended with status $status after $1"
}

# Text that must come back byte for byte: accents, the euro sign, a character beyond Latin-1,
# a blank line and a tab, up to the final line break.
printf 'Grüße aus Köln, 5 €\n\n\tzweite Zeile 日本\n' >"$WORK/text"
StartServer "$WORK/text"
SetClipboard 'other\n'
ExpectServerEnds "another program took the clipboard"
printf 'other\n' >"$WORK/other"
ExpectClipboard "$WORK/other" "the server took the clipboard back"

# Of the descriptors its starter had open the server keeps only its standard input, output and
# error: a pipe that it inherited would keep whoever reads that pipe waiting for a day.
exec 7>"$WORK/held"
StartServer "$WORK/text"
exec 7>&-
for fd in /proc/"$SERVER"/fd/*; do
  [ "$(readlink "$fd")" != "$WORK/held" ] || Fail "the server holds a descriptor of its starter"
done
[ "$(readlink /proc/"$SERVER"/fd/0)" = "$WORK/text" ] || Fail "the server's input is not its text"
[ "$(readlink /proc/"$SERVER"/fd/2)" = "$WORK/server.err" ] || Fail "the server's error is elsewhere"
SetClipboard 'other\n'
ExpectServerEnds "another program took the clipboard"

# A program that merely clears the clipboard sends no new text; the server must notice anyway.
if command -v cc >/dev/null && pkg-config --exists xcb; then
  cat >"$WORK/clear.c" <<'EOF'
#include <xcb/xcb.h>
int main(void) {
  xcb_connection_t* connection = xcb_connect(0, 0);
  if (xcb_connection_has_error(connection)) return 2;
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), 0);
  if (!atom) return 2;
  xcb_void_cookie_t done =
      xcb_set_selection_owner_checked(connection, XCB_NONE, atom->atom, XCB_CURRENT_TIME);
  return xcb_request_check(connection, done) ? 2 : 0;
}
EOF
  # shellcheck disable=SC2046
  cc -o "$WORK/clear" "$WORK/clear.c" $(pkg-config --cflags --libs xcb) ||
    Fail "could not build the clipboard-clearing helper"
  StartServer "$WORK/text"
  "$WORK/clear" || Fail "could not clear the clipboard"
  ExpectServerEnds "another program cleared the clipboard"
else
  echo "note: no C compiler or libxcb headers; the clearing case is not checked"
fi

# Outside X11 nothing would ever end a server, so it refuses to start there.
status=0
QT_QPA_PLATFORM=offscreen timeout 10 "$BINARY" --serve-clipboard <"$WORK/text" \
  >/dev/null 2>"$WORK/offscreen.err" || status=$?
[ "$status" -ne 124 ] || Fail "a server outside X11 did not end"
[ "$status" -ne 0 ] || Fail "a server outside X11 reported success"
grep -qxF "Sorvane: the clipboard server runs under X11 only" "$WORK/offscreen.err" ||
  Fail "a server outside X11 gave no reason: $(cat "$WORK/offscreen.err")"

echo "clipboard server: all checks passed"
