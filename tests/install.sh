#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed program from another directory:
# it must find its character-name table and its window library, every installed file must be
# there, and the program itself must not link the window system.
#   tests/install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/sorvane lib/sorvane/window/libsorvane-window.so share/sorvane/alphatag.dat share/sorvane/Sorvane.hlp \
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
# The batch commands start without Qt: only the window library links it.
if readelf -d "$prefix/bin/sorvane" | grep -q 'NEEDED.*libQt'; then
  echo "FAIL: the installed program links Qt" >&2; exit 1
fi
# Anything but a batch command runs in the window library, loaded from the installation: the
# clipboard server answers from there that it needs X11.
loaded=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/sorvane" --serve-clipboard </dev/null 2>&1 || true)
case "$loaded" in
  *"runs under X11 only"*) ;;
  *) echo "FAIL: the window library did not run: $loaded" >&2; exit 1 ;;
esac
echo "install: all checks passed"
