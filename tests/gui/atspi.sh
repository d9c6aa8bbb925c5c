#!/usr/bin/env bash
# Runs a test program where a screen reader meets the program: on an X server of its own, in a
# session bus of its own, with the accessibility bus up and Qt's bridge to it switched on.
# Usage: atspi.sh AT_SPI_BUS_LAUNCHER PROGRAM [ARGUMENT...]
set -euo pipefail

if [ -z "${SORVANE_ATSPI_SESSION:-}" ]; then
  # (the search for a free display starts at a random number: a display just given up by the
  # run before may not be free yet)
  SORVANE_ATSPI_SESSION=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    dbus-run-session -- bash "$0" "$@"
fi

launcher=$1
shift
# A process group of its own, so that the bus it starts and the services the bus starts end
# with it.
setsid "$launcher" --launch-immediately >/dev/null 2>&1 &
launcher_group=$!
trap 'kill -- "-$launcher_group" 2>/dev/null || true' EXIT

# The program starts once the accessibility bus has its name and the X server answers: one that
# starts while the launcher is still setting up may fail to open the display.
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" &&
    xdotool getdisplaygeometry >/dev/null 2>&1; then
    break
  fi
  sleep 0.05
done

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SORVANE_ACCESSIBILITY_BUS=1
"$@"
