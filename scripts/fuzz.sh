#!/usr/bin/env bash
# Runs every fuzz target for a while, several at once, each with a corpus seeded from the test
# case files. A finding stops the run with a non-zero status; its input lands in
# fuzz-out/artifacts/TARGET/.
#   scripts/fuzz.sh BUILD_DIR [SECONDS_EACH] [JOBS]
set -euo pipefail
build=${1:?build directory}
seconds=${2:-180}
jobs=${3:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/fuzz-out"
mkdir -p "$out"

# Seeds: every case input of the fixture files, one file each.
seeds="$out/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
for fixture in "$top"/tests/fixtures/*; do
  [ -f "$fixture" ] || continue
  cp "$fixture" "$seeds/"
  awk -v dir="$seeds" -v base="$(basename "$fixture")" '
    /^###/ { n++; file = dir "/" base "." n; inInput = 1; next }
    inInput && /^\.$/ { inInput = 0; next }
    inInput && n > 0 && !/^@ / { print > file }
  ' "$fixture"
done

targets=()
for program in "$build"/bin/*_fuzz; do
  [ -x "$program" ] && targets+=("$program")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/bin" >&2; exit 1; }

run_one() {
  local program=$1 name corpus artifacts
  name=$(basename "$program")
  corpus="$out/corpus/$name"
  artifacts="$out/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  [ -n "$(ls -A "$corpus")" ] || cp "$seeds"/* "$corpus"/ 2>/dev/null || true
  if "$program" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$out/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" |
      grep -o '[0-9]*$') runs in ${seconds}s, no finding"
  else
    echo "fuzz $name: FINDING, see $out/$name.log and $artifacts" >&2
    tail -n 40 "$out/$name.log" >&2
    return 1
  fi
}
export -f run_one
export out seeds seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
