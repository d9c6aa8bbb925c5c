#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of the project that the
# build compiles, several files at once (the largest first, so that none is left to run alone at
# the end); any finding fails the run.
#   scripts/lint.sh BUILD_DIR [JOBS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build directory}" && pwd)
jobs=${2:-$(nproc)}
database="$build/compile_commands.json"
[ -f "$database" ] || { echo "lint: no $database; build first" >&2; exit 1; }

cd "$top"
sources=()
while IFS= read -r file; do
  if grep -qF "\"file\": \"$top/$file\"" "$database"; then
    sources+=("$top/$file")
  else
    echo "lint: $file is not compiled in $build, passed over" >&2
  fi
done < <(git ls-files '*.cpp')

# The build's flags are GCC's; clang knows some of them not (-Wno-restrict), which is no finding.
# Findings in the project's own headers count too; generated and system headers do not.
headers="^$top/(engine|platform|mainwindow|files|about|app|tests|bench|fuzz)/"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
echo "lint: ${#sources[@]} files, $jobs at once"
status=0
ls -S "${sources[@]}" | tr '\n' '\0' |
  xargs -0 -n 1 -P "$jobs" clang-tidy-14 -p "$build" --quiet --header-filter="$headers" \
    --extra-arg=-Wno-unknown-warning-option \
    >"$report" 2>&1 || status=$?
grep -v '^[0-9]* warnings\? generated\.$' "$report" || true
if [ "$status" -ne 0 ]; then
  # A header's finding shows once for every file that includes it; the summary names it once.
  echo "lint: findings:" >&2
  grep -E '^[^ ].*: (error|warning): ' "$report" | sed "s|^$top/||" | sort -u >&2
  exit 1
fi
echo "lint: clean"
