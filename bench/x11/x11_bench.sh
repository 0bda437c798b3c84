#!/bin/sh
# The X11 backend's costs on an Xvfb server of its own: one face update
# end to end into the server, exec to the icon on the screen (median of
# RUNS starts), and the CPU time and wake-ups of an idle program next to
# those of `xclock -update 1` over SECONDS.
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

# Time on a CPU (ns) and times scheduled, summed over all threads, from
# schedstat: a wake-up is a time the kernel ran a thread of it.
sched() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1; runs += $3 } END { print ns, runs }'; }
# Median and range of a column of numbers.
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "median %.3f (%.3f .. %.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
window=5
idle() {  # label, then the command
    label=$1; shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    pids="$pids $pid"
    sleep 2
    : > "$XVFB_DIR/cpu"; : > "$XVFB_DIR/wakes"
    set -- $(sched "$pid")
    for _ in $(seq $((seconds / window))); do
        ns=$1; runs=$2
        sleep "$window"
        set -- $(sched "$pid")
        echo "$1 $ns" | awk -v w=$window '{ printf "%.4f\n", ($1 - $2) / 1e6 / w }' >> "$XVFB_DIR/cpu"
        echo "$2 $runs" | awk -v w=$window '{ printf "%.3f\n", ($1 - $2) / w }' >> "$XVFB_DIR/wakes"
    done
    kill "$pid"
    echo "$label"
    echo "  CPU, ms a second:     $(spread < "$XVFB_DIR/cpu")"
    echo "  wake-ups a second:    $(spread < "$XVFB_DIR/wakes")"
}
echo "== idle, $seconds s in windows of $window s, over all threads"
idle "the program:" "$@"
if command -v xclock >/dev/null 2>&1; then
    idle "xclock -update 1:" xclock -update 1
else
    echo "xclock is not installed (x11-apps)"
fi
