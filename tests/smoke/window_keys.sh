#!/usr/bin/env bash
# The keys of the running window under a real X server: Tab leaves the text area as typed;
# Escape closes the About box, F1 opens the help from it and Ctrl+W closes the help; the file
# dialog opens in the directory the program was started from, so that a bare name opens a file
# there; Tab twice, Down twice and Enter there open the third file of the list; Escape means
# nothing in the dialog and Ctrl+Q ends the program from it.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: window keys smoke test skipped"; exit 0; }

mkdir "$WORK/start"
printf 'Notes from the start directory.\r\n' >"$WORK/start/note.txt"
printf 'The first file.\n' >"$WORK/start/a.txt"
printf 'The second file.\n' >"$WORK/start/b.txt"
cd "$WORK/start"
"$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!

# WindowNamed TITLE: the id of our window with that title, if it is shown.
WindowNamed() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
Shown() { [ -n "$(WindowNamed "$1")" ]; }
Gone() { ! Shown "$1"; }
Focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowactivate --sync "$1"; }
# Click WINDOW X Y: a left click at a point of the window.
Click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
ClipboardHas() { timeout 10 xclip -o -selection clipboard 2>/dev/null | grep -qF "$1"; }

WaitUntil 20 Shown Sorvane || Fail "the main window did not appear: $(cat "$WORK/window.log")"
main=$(WindowNamed Sorvane)
Focus "$main"

# Tab moves on to the button, which takes the "x": the clipboard keeps the text as typed.
Click "$main" 200 200
xdotool type --delay 30 abc
xdotool key Tab
xdotool type x
printf 'abc' >"$WORK/typed"
WaitUntil 10 ClipboardHolds "$WORK/typed" || ExpectClipboard "$WORK/typed" "Tab typed into the text"
sleep 0.5
ExpectClipboard "$WORK/typed" "the key after Tab reached the text area"

# The About box: F1 from it opens the help, Ctrl+W closes the help, Escape closes the box.
xdotool key alt+h a
WaitUntil 10 Shown "About Sorvane 1.0" || Fail "Help > About showed no About box"
Focus "$(WindowNamed "About Sorvane 1.0")"
xdotool key F1
WaitUntil 20 Shown "Sorvane Help" || Fail "F1 in the About box opened no help"
Focus "$(WindowNamed "Sorvane Help")"
xdotool key ctrl+w
WaitUntil 10 Gone "Sorvane Help" || Fail "Ctrl+W did not close the help viewer"
Focus "$(WindowNamed "About Sorvane 1.0")"
xdotool key Escape
WaitUntil 10 Gone "About Sorvane 1.0" || Fail "Escape did not close the About box"

# The file dialog starts in the start directory: the bare name opens the file there.
Focus "$main"
xdotool key ctrl+o
WaitUntil 10 Shown "Sorvane 1.0" || Fail "Ctrl+O showed no file dialog"
dialog=$(WindowNamed "Sorvane 1.0")
Focus "$dialog"
Click "$dialog" 252 209
xdotool type --delay 30 note.txt
Click "$dialog" 352 212
WaitUntil 10 ClipboardHas "Notes from the start directory." ||
  Fail "the bare name did not open note.txt from the start directory"
WaitUntil 10 Gone "Sorvane 1.0" || Fail "the dialog stayed open after opening the file"

# From the drive list, Tab twice reaches the file list (a.txt, b.txt, note.txt), the focus alone
# puts no name into the box; Down twice and Enter open the third.
Focus "$main"
xdotool key ctrl+n ctrl+o
WaitUntil 10 Shown "Sorvane 1.0" || Fail "Ctrl+O showed no file dialog for the keys"
Focus "$(WindowNamed "Sorvane 1.0")"
SetClipboard 'before the keys\n'
xdotool key --delay 100 Tab Tab Down Down Return
WaitUntil 10 ClipboardHas "Notes from the start directory." ||
  Fail "Tab, Tab, Down, Down and Enter did not open the third file"
WaitUntil 10 Gone "Sorvane 1.0" || Fail "the dialog stayed open after Enter in the file list"

# Escape leaves the dialog open; Ctrl+Q from it ends the program.
Focus "$main"
xdotool key ctrl+o
WaitUntil 10 Shown "Sorvane 1.0" || Fail "Ctrl+O showed no file dialog again"
Focus "$(WindowNamed "Sorvane 1.0")"
xdotool key Escape
sleep 0.5
Shown "Sorvane 1.0" || Fail "Escape closed the file dialog"
xdotool key ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q in the file dialog did not end the program"
echo "window keys: all checks passed"
