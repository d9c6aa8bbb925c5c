#!/usr/bin/env bash
# The batch conversion of the same text from a file, through a pipe, from standard input
# redirected from the file and from a named pipe gives the same bytes; standard input that a
# reader before it has begun converts its rest and is left at its end; a named pipe whose writer
# closes at once is read; a pipe that cannot be spooled is reported on one line with status 1 and
# leaves nothing behind.
set -euo pipefail
BINARY=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
Fail() { echo "FAIL: $*" >&2; exit 1; }

# Three megabytes of mail: more than standard input keeps in memory.
for i in $(seq 1 30000); do
  printf 'Line %d of a paragraph that goes on\nand ends here.\n\n> quoted %d\n' "$i" "$i"
done >"$WORK/mail.txt"

"$BINARY" --convert "$WORK/mail.txt" >"$WORK/file.out"
[ -s "$WORK/file.out" ] || Fail "no output from the file"
cat "$WORK/mail.txt" | "$BINARY" --convert >"$WORK/pipe.out"
cmp -s "$WORK/file.out" "$WORK/pipe.out" || Fail "a pipe gives other bytes than the file"
"$BINARY" --convert <"$WORK/mail.txt" >"$WORK/redirect.out"
cmp -s "$WORK/file.out" "$WORK/redirect.out" || Fail "a redirected file gives other bytes"
mkfifo "$WORK/fifo"
cat "$WORK/mail.txt" >"$WORK/fifo" &
"$BINARY" --convert "$WORK/fifo" >"$WORK/fifo.out"
wait
cmp -s "$WORK/file.out" "$WORK/fifo.out" || Fail "a named pipe gives other bytes"

tail -n +2 "$WORK/mail.txt" >"$WORK/rest.txt"
"$BINARY" --convert "$WORK/rest.txt" >"$WORK/rest.out"
{ read -r _; "$BINARY" --convert >"$WORK/offset.out"; cat >"$WORK/after.out"; } <"$WORK/mail.txt" ||
  Fail "standard input at an offset ended with status $?"
cmp -s "$WORK/rest.out" "$WORK/offset.out" || Fail "standard input at an offset gives other bytes"
[ ! -s "$WORK/after.out" ] || Fail "standard input was not left at its end"

# (the writer nearly always closes before the second look at the pipe could open it)
for i in 1 2 3 4 5; do
  printf 'short text %d\n' "$i" >"$WORK/fifo" &
  timeout 20 "$BINARY" --convert "$WORK/fifo" >"$WORK/short.out" || Fail "a short pipe: status $?"
  wait
  [ "$(cat "$WORK/short.out")" = "short text $i" ] || Fail "a short pipe said: $(cat "$WORK/short.out")"
done

mkdir "$WORK/tmp"
status=0
cat "$WORK/mail.txt" | TMPDIR="$WORK/none" "$BINARY" --convert >"$WORK/none.out" 2>"$WORK/none.err" ||
  status=$?
[ "$status" -eq 1 ] || Fail "no temporary directory ended with status $status"
[ ! -s "$WORK/none.out" ] || Fail "output without a spool"
[ "$(cat "$WORK/none.err")" = "sorvane: cannot spool standard input in $WORK/none: No such file or directory" ] ||
  Fail "said: $(cat "$WORK/none.err")"
cat "$WORK/mail.txt" >"$WORK/fifo" 2>/dev/null &
status=0
TMPDIR="$WORK/none" "$BINARY" --convert "$WORK/fifo" >"$WORK/none.out" 2>"$WORK/none.err" || status=$?
wait || true
[ "$status" -eq 1 ] || Fail "a named pipe without a temporary directory ended with status $status"
[ "$(cat "$WORK/none.err")" = "sorvane: cannot spool $WORK/fifo in $WORK/none: No such file or directory" ] ||
  Fail "said: $(cat "$WORK/none.err")"
cat "$WORK/mail.txt" | TMPDIR="$WORK/tmp" "$BINARY" --convert >/dev/null
[ -z "$(ls -A "$WORK/tmp")" ] || Fail "a spool file was left behind"
echo "batch streams: ok"
