#!/usr/bin/env bash
# The program's command line as a user's shell runs it: help and version without the window, a
# mistyped option told without loading the window, file names that begin with "-", and a file
# that cannot be read as another user.
set -euo pipefail
BINARY=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
Fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program with no display and Qt's platform unset, so that reaching the window would
# show; sets `out`, `err` and `status`.
Run() {
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$BINARY" "$@" 2>"$WORK/err" </dev/null) ||
    status=$?
  err=$(cat "$WORK/err")
}

Run -h
[ "$status" -eq 0 ] && [ -z "$err" ] || Fail "-h ended with $status: $err"
case "$out" in Usage:*"Report bugs to"*) ;; *) Fail "-h gave: $out" ;; esac
Run -V
[ "$status" -eq 0 ] && [ "${out%%$'\n'*}" = "sorvane $("$BINARY" --version | head -n 1 | cut -d' ' -f2)" ] ||
  Fail "-V gave: $out"

for word in --bogus --open-file; do
  Run "$word"
  [ "$status" -eq 2 ] || Fail "$word ended with status $status"
  [ -z "$out" ] || Fail "$word wrote: $out"
  case "$err" in
    "sorvane: "*$'\n'"Try 'sorvane --help' for more information.") ;;
    *) Fail "$word said: $err" ;;
  esac
done

cd "$WORK"
printf 'one\ntwo\n' >-notes.txt
printf 'three\nfour\n' >--notes
Run --convert -- -notes.txt /S
[ "$status" -eq 0 ] && [ "$out" = "one two" ] || Fail "-- -notes.txt gave $status: $out $err"
Run --convert -notes.txt
[ "$status" -eq 0 ] && [ "$out" = "one two" ] || Fail "-notes.txt gave $status: $out $err"
Run --convert --notes
[ "$status" -eq 0 ] && [ "$out" = "three four" ] || Fail "the file --notes gave $status: $out $err"
# Every line of the result can be read, the last one too.
count=0
while read -r _; do count=$((count + 1)); done < <("$BINARY" --convert /h <<<'<p>one<p>two')
[ "$count" -eq 5 ] || Fail "read $count lines of the page"

# A file that exists but that another user may not read.
printf 'secret\n' >"$WORK/secret.txt"
chmod 600 "$WORK/secret.txt"
chmod 755 "$WORK"
As65534() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "command line: the unreadable file needs root and setpriv; not tried"
elif ! As65534 test -x "$BINARY"; then
  echo "command line: user 65534 cannot run $BINARY where it is; the unreadable file is not tried"
else
  status=0
  err=$(As65534 "$BINARY" --convert "$WORK/secret.txt" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || Fail "the unreadable file ended with status $status"
  [ "$err" = "sorvane: cannot read $WORK/secret.txt: Permission denied" ] ||
    Fail "the unreadable file said: $err"
fi
echo "command line: ok"
