#!/usr/bin/env bash
# A program without its window library says so on one line, in the window side's words, and
# ends with status 1: when the library is nowhere to be found (the window's package is not
# installed), and when it is there but broken.
set -euo pipefail
BINARY=$1
INSTALLED_LIBRARY=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
Fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -e "$INSTALLED_LIBRARY" ]; then
  echo "note: an installed window library is found instead; nothing is checked"
  exit 0
fi
cp "$BINARY" "$WORK/sorvane"

# Prints the status and standard error of the program alone in its directory.
RunAlone() {
  local status=0
  env -u DISPLAY QT_QPA_PLATFORM=offscreen "$WORK/sorvane" >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] || Fail "ended with status $status"
  [ ! -s "$WORK/out" ] || Fail "wrote to standard output: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || Fail "said more than one line: $(cat "$WORK/err")"
}

RunAlone
[ "$(cat "$WORK/err")" = "Sorvane: the window is not installed (install the package sorvane)" ] ||
  Fail "said: $(cat "$WORK/err")"

: >"$WORK/libsorvane-window.so"
RunAlone
case "$(cat "$WORK/err")" in
  "Sorvane: cannot load the window: $WORK/libsorvane-window.so: "*) ;;
  *) Fail "said for a broken library: $(cat "$WORK/err")" ;;
esac
echo "window loader: ok"
