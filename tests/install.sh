#!/usr/bin/env bash
# Installs the command's part alone into a fresh root, then both parts into another, and runs the
# installed program from another directory: it must find its character-name table and, where the
# window's part is there, its window library; every installed file must be in the part it
# belongs to, and the command must link nothing of Qt or X.
#   tests/install.sh BUILD_DIR                      the install components of a build
#   tests/install.sh CLI_DEB WINDOW_DEB             the two Debian packages, unpacked
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
Fail() { echo "FAIL: $*" >&2; exit 1; }

# Fills the root $1 with the named parts ("cli", "window"); the prefix is $1/usr either way.
if [ $# -eq 1 ]; then
  build=$(realpath "$1")
  Install() {
    local root=$1 part
    shift
    for part in "$@"; do
      cmake --install "$build" --prefix "$root/usr" --component "$part" >/dev/null
    done
  }
elif [ $# -eq 2 ]; then
  cli_deb=$(realpath "$1")
  window_deb=$(realpath "$2")
  Install() {
    local root=$1 part
    shift
    for part in "$@"; do
      case "$part" in
        cli) dpkg-deb -x "$cli_deb" "$root" ;;
        window) dpkg-deb -x "$window_deb" "$root" ;;
      esac
    done
  }
  # The command's package asks for nothing of the window system.
  depends=$(dpkg-deb -f "$cli_deb" Depends)
  if grep -Eiq 'qt|libx|libgl|mesa|wayland|font' <<<"$depends"; then
    Fail "sorvane-cli depends on the window system: $depends"
  fi
  [ "$(dpkg-deb -f "$window_deb" Depends | grep -o 'sorvane-cli ([^)]*)')" = \
    "sorvane-cli (= $(dpkg-deb -f "$cli_deb" Version))" ] ||
    Fail "sorvane does not depend on sorvane-cli of its own version"
else
  echo "usage: tests/install.sh BUILD_DIR | CLI_DEB WINDOW_DEB" >&2
  exit 2
fi

cli_files=(bin/sorvane share/sorvane/alphatag.dat share/man/man1/sorvane.1.gz
  share/doc/sorvane-cli/copyright share/doc/sorvane-cli/changelog.gz)
window_files=(lib/sorvane/window/libsorvane-window.so share/sorvane/Sorvane.hlp
  share/applications/sorvane.desktop share/metainfo/org.sorvane.Sorvane.metainfo.xml
  share/icons/hicolor/scalable/apps/sorvane.svg share/doc/sorvane/copyright
  share/doc/sorvane/changelog.gz share/lintian/overrides/sorvane)
for size in 16 32 48 64 128 256; do
  window_files+=("share/icons/hicolor/${size}x${size}/apps/sorvane.png")
done

# The command alone.
cli=$work/cli
Install "$cli" cli
for file in "${cli_files[@]}"; do
  [ -e "$cli/usr/$file" ] || Fail "$file is not in the command's part"
done
for file in "${window_files[@]}"; do
  [ ! -e "$cli/usr/$file" ] || Fail "$file is in the command's part"
done
if readelf -d "$cli/usr/bin/sorvane" | grep -Eq 'NEEDED.*(libQt|libX|libxcb|libGL)'; then
  Fail "the installed program links the window system"
fi
cd /
result=$(printf '<p>caf&eacute; &hellip;</p>' | "$cli/usr/bin/sorvane" --convert /h)
expected=$(printf '\n\ncaf\xc3\xa9 \xe2\x80\xa6')
[ "$result" = "$expected" ] || Fail "the installed program gave '$result'"
"$cli/usr/bin/sorvane" --help | grep -q -- --convert || Fail "--help gave no usage"
"$cli/usr/bin/sorvane" -V | grep -q '^sorvane ' || Fail "-V gave no version"
# Anything that needs the window says that its package is missing. A window library installed
# on this system under the program's own prefix would be found instead.
if [ -e /usr/lib/sorvane/window/libsorvane-window.so ] ||
  [ -e /usr/local/lib/sorvane/window/libsorvane-window.so ]; then
  echo "install: a window library is installed on this system; the missing window is not tried"
else
  status=0
  said=$("$cli/usr/bin/sorvane" /Q 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || Fail "the missing window ended with status $status"
  [ "$said" = "Sorvane: the window is not installed (install the package sorvane)" ] ||
    Fail "the missing window said: $said"
fi

# Both parts.
both=$work/both
Install "$both" cli window
for file in "${cli_files[@]}" "${window_files[@]}"; do
  [ -e "$both/usr/$file" ] || Fail "$file was not installed"
done
grep -q '^Exec=sorvane --open %f$' "$both/usr/share/applications/sorvane.desktop" ||
  Fail "the desktop entry does not open files"
grep -q '^Exec=sorvane /Q$' "$both/usr/share/applications/sorvane.desktop" ||
  Fail "the desktop entry has no quiet-run action"
# Anything but a batch command runs in the window library, loaded from the installation: the
# clipboard server answers from there that it needs X11.
loaded=$(QT_QPA_PLATFORM=offscreen "$both/usr/bin/sorvane" --serve-clipboard </dev/null 2>&1 || true)
case "$loaded" in
  *"runs under X11 only"*) ;;
  *) Fail "the window library did not run: $loaded" ;;
esac
echo "install: all checks passed"
