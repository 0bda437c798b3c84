#!/bin/sh
# The help viewer as WinHelp starts it, on an Xvfb server of its own: exec
# of winhelp on nozo.hlp to its window mapped and drawn (its index laid out
# in its fonts, the input method and all), beside a bare Xlib window's, in
# the same run. help_bench times the layout of a topic in-process only.
#   bench/dialogs/help_start_bench.sh BUILD_DIR [RUNS]   (default 21)
set -u
build=$(cd "${1:?usage: help_start_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-21}
home=$(mktemp -d)
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run"
X11_TEST_DIR=$(cd "$(dirname "$0")/../../tests/x11" && pwd)
. "$X11_TEST_DIR/xvfb.sh"
trap 'stop_xvfb; remove_xvfb_dir; rm -rf "$home"' EXIT
start_xvfb || exit 1
for round in 1 2; do
    echo "== winhelp nozo.hlp, round $round"
    "$build/x11_map_wait" "$runs" "$build/winhelp" "$build/nozo.hlp"
    echo "== the floor, a bare Xlib window"
    "$build/x11_map_wait" "$runs" "$build/x11_first_window_floor"
done
