#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed program from another directory:
# it must find its character-name table, and every installed file must be there.
#   tests/install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/sorvane share/sorvane/alphatag.dat share/sorvane/Sorvane.hlp \
    share/applications/sorvane.desktop share/man/man1/sorvane.1.gz share/doc/sorvane/copyright \
    share/doc/sorvane/changelog.gz share/icons/hicolor/64x64/apps/sorvane.png; do
  [ -e "$prefix/$file" ] || { echo "FAIL: $file was not installed" >&2; exit 1; }
done
grep -q '^Exec=sorvane /Q$' "$prefix/share/applications/sorvane.desktop" ||
  { echo "FAIL: the desktop entry has no quiet-run action" >&2; exit 1; }
cd /
result=$(printf '<p>caf&eacute; &hellip;</p>' | "$prefix/bin/sorvane" --convert /h)
expected=$(printf '\n\ncaf\xc3\xa9 \xe2\x80\xa6')
[ "$result" = "$expected" ] || { echo "FAIL: the installed program gave '$result'" >&2; exit 1; }
echo "install: all checks passed"
