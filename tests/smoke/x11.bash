# Shared by the X11 smoke scripts, sourced with the sorvane binary as the script's first
# argument. The script runs again inside a fresh Xvfb server of its own; every process it
# starts there (xclip keeps serving in the background, the clipboard server is detached) is
# ended when the script ends.

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -ge 1 ] && [ -x "$1" ] || Fail "usage: $0 SORVANE_BINARY"
BINARY=$(realpath "$1")

if [ -z "${SORVANE_SMOKE_DISPLAY_READY:-}" ]; then
  # (the search for a free display starts at a random number: a display just given up by the
  # run before may not be free yet)
  SORVANE_SMOKE_DISPLAY_READY=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    bash "$0" "$BINARY"
fi

# Every descendant inherits this mark, detached ones included; the clean-up ends exactly those.
export SORVANE_SMOKE_RUN="$$-$RANDOM$RANDOM"
WORK=$(mktemp -d)
# The program's own temporary files go here, where the scripts can see them.
export TMPDIR="$WORK/tmp"
# Qt would otherwise make its runtime directory in TMPDIR.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The ids of our own processes (other than this shell) that carry the mark.
MarkedProcesses() {
  local entry pid variable
  local -a environment
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    mapfile -d '' environment 2>/dev/null <"$entry/environ" || continue
    for variable in "${environment[@]}"; do
      if [ "$variable" = "SORVANE_SMOKE_RUN=$SORVANE_SMOKE_RUN" ]; then
        echo "$pid"
        break
      fi
    done
  done
}

CleanUp() {
  local pids
  pids=$(MarkedProcesses)
  if [ -n "$pids" ]; then
    kill $pids 2>/dev/null || true
    sleep 0.2
    pids=$(MarkedProcesses)
    if [ -n "$pids" ]; then kill -KILL $pids 2>/dev/null || true; fi
  fi
  rm -rf "$WORK"
}
trap CleanUp EXIT

# WaitUntil SECONDS COMMAND...: true as soon as COMMAND succeeds, false when time runs out.
WaitUntil() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Alive() { kill -0 "$1" 2>/dev/null; }
Ended() { ! Alive "$1"; }

# ClipboardHolds FILE: the clipboard's text is byte for byte the content of FILE.
ClipboardHolds() {
  timeout 10 xclip -o -selection clipboard >"$WORK/clipboard" 2>/dev/null && cmp -s "$1" "$WORK/clipboard"
}

# ExpectClipboard FILE WHAT: fails, showing both texts, unless the clipboard holds FILE.
ExpectClipboard() {
  ClipboardHolds "$1" && return 0
  echo "expected on the clipboard:" >&2
  od -c "$1" >&2
  echo "found:" >&2
  od -c "$WORK/clipboard" >&2
  Fail "$2"
}

# SetClipboard TEXT: another program takes the clipboard. xclip stays in the background to serve
# it until someone else takes it over.
SetClipboard() {
  printf '%b' "$1" | timeout 10 xclip -selection clipboard -i >/dev/null ||
    Fail "xclip could not set the clipboard"
}

# The clipboard servers this script's programs have started.
ClipboardServers() {
  local pid
  for pid in $(MarkedProcesses); do
    if [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" = "$BINARY --serve-clipboard " ]; then
      echo "$pid"
    fi
  done
}

# ExpectOneServerEndsWhenTaken WHAT: one clipboard server runs after WHAT, and it ends once
# another program takes the clipboard.
ExpectOneServerEndsWhenTaken() {
  local servers
  mapfile -t servers < <(ClipboardServers)
  [ ${#servers[@]} -eq 1 ] || Fail "expected one clipboard server after $1, found ${#servers[@]}"
  SetClipboard 'other\n'
  WaitUntil 5 Ended "${servers[0]}" ||
    Fail "the clipboard server still runs 5 s after another program took the clipboard"
}
