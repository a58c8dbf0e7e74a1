#!/bin/sh
# run.sh SCRIPT ARGS...: runs one accessibility test of the desktop program on an X display
# and a session bus of its own (Xvfb, dbus-run-session), so that it needs neither a desktop
# nor a bus of the machine and never meets another test's. The program's Qt speaks AT-SPI
# on that bus; the script drives it through pyatspi alone.
set -eu

for tool in Xvfb:xvfb dbus-run-session:dbus-daemon /usr/libexec/at-spi-bus-launcher:at-spi2-core; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "run.sh: ${tool%%:*} is missing (Debian package ${tool#*:}; make deps installs it)" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "run.sh: pyatspi is missing (Debian package python3-pyatspi; make deps installs it)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-atspi.XXXXXX")
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and writes its number once it takes connections; it is never
# reset, so that a program started after another has ended finds it ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "run.sh: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done

mkdir -m 700 "$work/runtime"
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
export QT_ACCESSIBILITY=1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Qt's own file dialog, whose widgets the accessibility tree shows (no desktop's dialog).
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION GTK_MODULES
export KAVREL_ATSPI_WORK="$work"
dbus-run-session -- /usr/bin/python3 "$@"
