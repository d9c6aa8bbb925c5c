#!/usr/bin/env bash
# The whole quiet run under a real X server: "sorvane /Q" converts the clipboard, ends at once,
# and its result stays on the clipboard after it has ended, until another program sets it.
set -euo pipefail
source "$(dirname "$0")/x11.bash"

SetClipboard 'one\ntwo\n\nthree\nfour\n'

# Through a pipe, so that anything left behind holding the quiet run's output keeps the pipe
# open and shows up as a run that does not end.
status=0
timeout 20 bash -c '"$1" /Q </dev/null 2>&1 | cat' _ "$BINARY" >"$WORK/quiet.out" || status=$?
[ "$status" -ne 124 ] ||
  Fail "the quiet run did not end within 20 s (or left its standard output open): $(cat "$WORK/quiet.out")"

printf 'one two\n\nthree four\n' >"$WORK/expected"
ExpectClipboard "$WORK/expected" "the quiet run's result is not on the clipboard after it ended"

# The text went to the server through a private file, which must not be left behind.
leftovers=$(ls -A "$TMPDIR")
[ -z "$leftovers" ] || Fail "the quiet run left files in the temporary directory: $leftovers"

# The server that keeps the result ends once another program takes the clipboard.
ExpectOneServerEndsWhenTaken "the quiet run"

echo "quiet run: all checks passed"
