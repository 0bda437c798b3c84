#!/bin/sh
# The X11 backend's costs on an Xvfb server of its own: one face update
# end to end into the server, exec to the icon on the screen (median of
# RUNS starts), and the CPU time of an idle program next to that of
# `xclock -update 1` over SECONDS.
#   bench/x11/x11_bench.sh BUILD_DIR [SECONDS [RUNS]] [-- PROGRAM ARGS...]
# The program defaults to the X11 demo program; for the clock give
#   -- env NOZOS_AUDIO=null BUILD_DIR/nozos -N
set -u
build=$1
seconds=${2:-30}
runs=${3:-21}
shift; [ $# -gt 0 ] && shift; [ $# -gt 0 ] && [ "$1" != "--" ] && shift
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then set -- env NOZOS_SCALE=1 "$build/x11_demo_app"; fi

. "$(dirname "$0")/../../tests/x11/xvfb.sh"
pids=
trap 'for p in $pids; do kill $p 2>/dev/null; done; stop_xvfb; remove_xvfb_dir' EXIT
start_xvfb || exit 1

echo "== one face update into the server"
"$build/x11_update_bench" --benchmark_min_time=0.5

echo "== exec to the first window on the screen"
"$build/x11_map_wait" "$runs" "$@"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle() {  # label, then the command
    label=$1; shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    pids="$pids $pid"
    sleep 2
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    kill "$pid"
    awk -v l="$label" -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%-22s %.2f s of CPU in %d s (%.3f %% of one core)\n", l, t / hz, s, 100 * t / hz / s }'
}
echo "== idle, $seconds s"
idle "the program:" "$@"
if command -v xclock >/dev/null 2>&1; then
    idle "xclock -update 1:" xclock -update 1
else
    echo "xclock is not installed (x11-apps)"
fi
