#!/bin/sh
# The Task List on a crowded desktop, on an Xvfb server of its own with a
# stand-in window manager whose client list holds N windows: the command
# the system menu's 切り替え gives (SC_TASKLIST, posted) to the dialog
# mapped and drawn, beside the floor of a pipelined xcb client reading the
# same windows' properties, timed before and after the program's runs.
#   bench/x11/task_list_bench.sh BUILD_DIR [RUNS [N...]]   (default 11 runs; 1000 10000)
set -u
build=$(cd "${1:?usage: task_list_bench.sh BUILD_DIR [RUNS [N...]]}" && pwd)
runs=${2:-11}
shift; [ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 1000 10000
home=$(mktemp -d)
cp "$build/nozos" "$home/nozos"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\n' > "$home/nozos.ini"
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" NOZOS_AUDIO=null NOZOS_SCALE=1

X11_TEST_DIR=$(cd "$(dirname "$0")/../../tests/x11" && pwd)
. "$X11_TEST_DIR/xvfb.sh"
crowd=
trap '[ -n "$crowd" ] && kill $crowd 2>/dev/null; stop_xvfb; remove_xvfb_dir; rm -rf "$home"' EXIT
start_xvfb || exit 1
cd "$home"
for windows in "$@"; do
    echo "== $windows windows"
    "$build/x11_desktop_crowd" publish "$windows" > "$XVFB_DIR/crowd" &
    crowd=$!
    until grep -q ready "$XVFB_DIR/crowd" 2>/dev/null; do sleep 0.05; done
    "$build/x11_desktop_crowd" read "$runs"
    "$build/e2e_dialog_frames" "$runs" "$build/winmsg" 61744 ./nozos -N
    "$build/x11_desktop_crowd" read "$runs"
    kill $crowd; wait $crowd 2>/dev/null; crowd=
done
