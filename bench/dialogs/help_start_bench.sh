#!/bin/sh
# The help viewer as WinHelp starts it, on an Xvfb server of its own: exec
# of winhelp on nozo.hlp to its window mapped and drawn (its index laid out
# in its fonts, the input method and all), beside a bare Xlib window's, in
# the same run. help_bench times the layout of a topic in-process only.
# The viewer keeps fontconfig's answers in the user's cache: the rounds
# time the starts that find them there (every start but the first after
# the fonts change), the last line the starts that do not.
#   bench/dialogs/help_start_bench.sh BUILD_DIR [RUNS]   (default 21)
set -u
build=$(cd "${1:?usage: help_start_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-21}
home=$(mktemp -d)
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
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
echo "== winhelp nozo.hlp, each start with no answers kept"
for run in $(seq "$runs"); do
    rm -rf "$XDG_CACHE_HOME"
    "$build/x11_map_wait" 1 "$build/winhelp" "$build/nozo.hlp" | sed -n 's/.*drawn: median \([0-9.]*\) ms.*/\1/p'
done | sort -n | awk '{ v[NR] = $1 } END { printf "exec to the first window drawn: median %.1f ms (min %.1f, max %.1f over %d runs)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
