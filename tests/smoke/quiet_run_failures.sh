#!/usr/bin/env bash
# The quiet run where it cannot do its work: without a display, with a display that has no X
# server (the window and the help viewer alike), and when the background owner of the clipboard
# cannot start. Each ends with exit status 1 and says why; the other program's text stays on the
# clipboard. A window closed when its text cannot be handed on says so too and ends with status 1.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: quiet run failure test skipped"; exit 0; }

# ExpectRefusal LINE COMMAND...: COMMAND ends at once with exit status 1 and LINE alone on
# standard error; Qt's fatal error would abort it instead (exit status 134).
ExpectRefusal() {
  local line=$1 status=0
  shift
  timeout 20 "$@" </dev/null >"$WORK/refusal.out" 2>"$WORK/refusal.err" || status=$?
  [ "$status" -eq 1 ] || Fail "'$*' ended with status $status: $(cat "$WORK/refusal.err")"
  printf '%s\n' "$line" >"$WORK/refusal.expected"
  cmp -s "$WORK/refusal.expected" "$WORK/refusal.err" ||
    Fail "'$*' said '$(cat "$WORK/refusal.err")', not '$line'"
}

# A display number that no X server answers: neither its socket nor its abstract socket is there.
DeadDisplay() {
  local number
  for ((number = 4711; number < 4800; number++)); do
    [ -e "/tmp/.X11-unix/X$number" ] && continue
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null && continue
    echo ":$number"
    return
  done
  Fail "no free display number"
}

SetClipboard 'one\ntwo\n'
printf 'one\ntwo\n' >"$WORK/before"
plain=(env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY)
ExpectRefusal "Sorvane: the quiet run needs an X11 display" "${plain[@]}" -u DISPLAY "$BINARY" /Q
ExpectRefusal "Sorvane: the quiet run needs an X11 display" \
  "${plain[@]}" -u DISPLAY QT_QPA_PLATFORM=offscreen "$BINARY" /Q
dead=$(DeadDisplay)
ExpectRefusal "Sorvane: cannot open the X display $dead" "${plain[@]}" DISPLAY="$dead" "$BINARY" /Q
ExpectRefusal "Sorvane: cannot open the X display $dead" "${plain[@]}" DISPLAY="$dead" "$BINARY"
ExpectRefusal "Sorvane: cannot open the X display $dead" \
  "${plain[@]}" DISPLAY="$dead" "$BINARY" --help-viewer Sorvane.hlp
ExpectRefusal "Sorvane: cannot open the X display (DISPLAY is not set)" \
  "${plain[@]}" -u DISPLAY "$BINARY" --help-viewer Sorvane.hlp
ExpectClipboard "$WORK/before" "a refused run changed the clipboard"

# The background owner cannot start: the temporary directory takes no file. Root may write
# anywhere, so the run is made as an ordinary user (nobody, 65534), who needs its own way in to
# the X server and a runtime directory of its own.
shared="$WORK/shared"
mkdir -p "$shared/tmp" "$shared/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv not found: the rest is skipped"; exit 0; }
  chmod 711 "$WORK"
  chmod 755 "$shared"
  cp "$XAUTHORITY" "$shared/Xauthority"
  chmod 644 "$shared/Xauthority"
  chown 65534:65534 "$shared/runtime"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${as_user[@]}" test -x "$BINARY"; then
    echo "note: the user 65534 cannot run $BINARY: the rest is skipped"
    exit 0
  fi
else
  cp "$XAUTHORITY" "$shared/Xauthority"
fi
chmod 700 "$shared/runtime"
chmod 555 "$shared/tmp"

"${as_user[@]}" env TMPDIR="$shared/tmp" XAUTHORITY="$shared/Xauthority" \
  XDG_RUNTIME_DIR="$shared/runtime" HOME="$shared" "$BINARY" /Q \
  </dev/null >"$WORK/quiet.out" 2>"$WORK/quiet.err" &
quiet_pid=$!
line="Sorvane: cannot keep the converted text on the clipboard: no writable temporary directory ($shared/tmp)"

# Its message box, titled "Sorvane", waits for OK; the line on standard error came first.
Boxes() { xdotool search --onlyvisible --pid "$quiet_pid" --name '^Sorvane$' 2>/dev/null || true; }
HasBox() { [ -n "$(Boxes)" ]; }
WaitUntil 20 HasBox || Fail "no message box from the quiet run: $(cat "$WORK/quiet.err")"
grep -qxF "$line" "$WORK/quiet.err" || Fail "the quiet run said '$(cat "$WORK/quiet.err")'"
ExpectClipboard "$WORK/before" "the quiet run took the clipboard although it could not keep its result"
box=$(Boxes | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" || true
xdotool key --clearmodifiers Return
WaitUntil 10 Ended "$quiet_pid" || Fail "Return did not close the message box"
status=0
wait "$quiet_pid" || status=$?
[ "$status" -eq 1 ] || Fail "the quiet run ended with status $status"
[ "$(wc -l <"$WORK/quiet.err")" -eq 1 ] || Fail "more than one line on standard error: $(cat "$WORK/quiet.err")"
ExpectClipboard "$WORK/before" "the clipboard lost the other program's text"
[ -z "$(ClipboardServers)" ] || Fail "a clipboard server runs although none could start"

# The window converts the clipboard, so that it owns it, and is closed: its text cannot be
# handed on either.
"${as_user[@]}" env TMPDIR="$shared/tmp" XAUTHORITY="$shared/Xauthority" \
  XDG_RUNTIME_DIR="$shared/runtime" HOME="$shared" "$BINARY" \
  </dev/null >"$WORK/window.out" 2>"$WORK/window.err" &
quiet_pid=$!
MainWindow() { xdotool search --onlyvisible --pid "$quiet_pid" --name '^Sorvane$' 2>/dev/null | head -n 1; }
HasWindow() { [ -n "$(MainWindow)" ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.err")"
window=$(MainWindow)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
xdotool key --clearmodifiers ctrl+b
printf 'one two\n' >"$WORK/converted"
WaitUntil 10 ClipboardHolds "$WORK/converted" || ExpectClipboard "$WORK/converted" "Ctrl+B converted nothing"
xdotool key --clearmodifiers ctrl+q
WaitUntil 20 HasBox || Fail "no message box from the closed window: $(cat "$WORK/window.err")"
grep -qxF "$line" "$WORK/window.err" || Fail "the closed window said '$(cat "$WORK/window.err")'"
box=$(Boxes | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" || true
xdotool key --clearmodifiers Return
WaitUntil 10 Ended "$quiet_pid" || Fail "Return did not close the closed window's message box"
status=0
wait "$quiet_pid" || status=$?
[ "$status" -eq 1 ] || Fail "the closed window ended with status $status"

echo "quiet run failures: all checks passed"
