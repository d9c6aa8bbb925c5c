#!/usr/bin/env bash
# Checks that the packages are reproducible: the last commit is cloned afresh and packaged with
# `make package`, and each .deb must have the same bytes as in PACKAGE_DIR (packages built
# earlier from the same commit, in another directory and at another time). Without PACKAGE_DIR,
# or when the work tree has changes that a clone would not have, two fresh clones are packaged,
# one after the other, and compared with each other.
#   scripts/reproducible.sh [PACKAGE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Packages a fresh clone of the last commit in $work/$1; its packages are left in
# $work/$1/build-package.
Package() {
  git clone -q --no-local "$source" "$work/$1"
  if ! make -C "$work/$1" package JOBS="$jobs" >"$work/$1.log" 2>&1; then
    tail -n 40 "$work/$1.log" >&2
    echo "reproducible: the package build in a fresh clone failed" >&2
    exit 1
  fi
}

reference=${1:-}
if [ -n "$reference" ] && [ -n "$(git status --porcelain)" ]; then
  echo "reproducible: the work tree has changes; two clones of the last commit are compared"
  reference=""
fi
if [ -z "$reference" ]; then
  Package first
  reference=$work/first/build-package
  # A later second, so that any time that reaches a package shows.
  sleep 2
fi
reference=$(realpath "$reference")
Package second

status=0
for deb in "$reference"/*.deb; do
  name=$(basename "$deb")
  other=$work/second/build-package/$name
  if [ ! -e "$other" ]; then
    echo "FAIL: $name was not built again" >&2
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "reproducible: $name $(sha256sum <"$deb" | cut -d' ' -f1)"
  else
    echo "FAIL: $name differs between the two builds; the files that differ:" >&2
    mkdir -p "$work/a/$name" "$work/b/$name"
    dpkg-deb -R "$deb" "$work/a/$name"
    dpkg-deb -R "$other" "$work/b/$name"
    diff -rq "$work/a/$name" "$work/b/$name" >&2 || true
    status=1
  fi
done
exit "$status"
