#!/bin/sh
# A screen reader's view of the clock: pyatspi on a private session bus,
# whose accessibility bus at-spi2-core starts on demand, and the clock on an
# X server of its own (screen_reader.py says what it checks).
#   screen_reader.sh BUILD_DIR
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian installs pyatspi for its own interpreter, which another python3
# earlier on PATH (a version manager's) may not see.
python=
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then python=$candidate; break; fi
done
for tool in dbus-run-session xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
[ -n "$python" ] || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

X11_TEST_DIR="$here/../x11"
. "$X11_TEST_DIR/xvfb.sh"
trap 'stop_xvfb; remove_xvfb_dir' EXIT
start_xvfb || exit 1
home=$(mktemp -d)
mkdir -m 700 "$home/run"
# The bus and its daemons are this test's own, and end with it.
HOME="$home" XDG_RUNTIME_DIR="$home/run" dbus-run-session -- "$python" "$here/screen_reader.py" "$build"
status=$?
rm -rf "$home"
exit $status
