#!/usr/bin/env bash
# Installs the Debian packages that the named targets need, and nothing more:
#   scripts/install-deps.sh TARGET...   (run test bench package fuzz format lint ci all)
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

# Every build: the compiler and the build tools.
tools=(build-essential cmake ninja-build pkg-config)
# The program: Qt, the X11 client library the clipboard server asks for the selection owner,
# and the fonts: DejaVu as the desktop's default (without it Qt may pick a fixed-pitch one) and
# Liberation, whose widths the window is laid out in (in DejaVu Sans the greeting is cut off).
# The engine: Hunspell and its English dictionary, which the clean-up of PDF copies asks about
# words joined across a line end.
engine=(libhunspell-dev hunspell-en-us)
program=("${tools[@]}" "${engine[@]}" qt6-base-dev libxcb1-dev libgl-dev fonts-dejavu-core
  fonts-liberation)
# The tests: GoogleTest, and an X server with the clipboard and keystroke tools for the
# smoke tests across processes, and a session bus with the accessibility bus for the test of
# what screen readers are told.
tests=("${program[@]}" libgtest-dev libgmock-dev xvfb xauth xclip xdotool dbus-daemon at-spi2-core)

packages=()
add_target() {
  case "$1" in
    run) packages+=("${program[@]}") ;;
    test) packages+=("${tests[@]}") ;;
    # The benchmarks, the tools they are compared with, and Python for the side-by-side timing
    # and the peak memory of bench/compare.sh.
    bench) packages+=("${program[@]}" libbenchmark-dev w3m python3) ;;
    # CPack's Debian generator asks `file` about each binary and dpkg-shlibdeps for the
    # libraries it needs; the files' time is the last commit's; the desktop entry and the
    # AppStream file are checked before they are packaged.
    package) packages+=("${program[@]}" file dpkg-dev git desktop-file-utils appstream) ;;
    fuzz) packages+=("${tools[@]}" "${engine[@]}" clang-14 libclang-rt-14-dev libfuzzer-14-dev) ;;
    format) packages+=(clang-format) ;;
    lint) packages+=("${tests[@]}" clang-tidy) ;;
    all) for target in run test bench package fuzz format lint; do add_target "$target"; done ;;
    # CI also checks the packages against Debian's policy.
    ci) add_target all && packages+=(lintian) ;;
    *)
      echo "install-deps.sh: no target '$1' (run test bench package fuzz format lint ci all)" >&2
      exit 2
      ;;
  esac
}
[ $# -gt 0 ] || set -- all
for target in "$@"; do add_target "$target"; done
if [ "${SORVANE_EXTRA_PACKAGES:-}" != "" ]; then
  read -r -a extra <<<"$SORVANE_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
