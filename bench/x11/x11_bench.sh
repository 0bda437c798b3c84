#!/bin/sh
# The X11 backend's costs on an Xvfb server of its own: one face update
# end to end into the server, exec to the icon on the screen, mapped and
# drawn (median of RUNS starts), beside a bare Xlib window's, and the CPU time and wake-ups of the idle program, of
# `xclock -update 1` and of the floor (x11_idle_floor: a bare X client that
# wakes and sends as often as the clock), all running at once and read in
# the same windows over SECONDS.
#   bench/x11/x11_bench.sh BUILD_DIR [SECONDS [RUNS]] [-- PROGRAM ARGS...]
# The program is the clock (silent, no About box, in a home of its own)
# unless another is given, e.g. -- env NOZOS_SCALE=1 BUILD_DIR/x11_demo_app
set -u
build=$1
seconds=${2:-30}
runs=${3:-21}
shift; [ $# -gt 0 ] && shift; [ $# -gt 0 ] && [ "$1" != "--" ] && shift
[ "${1:-}" = "--" ] && shift
build=$(cd "$build" && pwd)
home=$(mktemp -d)
if [ $# -eq 0 ]; then
    # A copy of its own, so that its nozos.ini and instance are this run's.
    cp "$build/nozos" "$home/nozos"
    printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=1\r\n' > "$home/nozos.ini"
    set -- "$home/nozos" -N
fi
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    NOZOS_AUDIO=null

X11_TEST_DIR=$(cd "$(dirname "$0")/../../tests/x11" && pwd)
. "$X11_TEST_DIR/xvfb.sh"
pids=
trap 'for p in $pids; do kill $p 2>/dev/null; done; stop_xvfb; remove_xvfb_dir; rm -rf "$home"' EXIT
start_xvfb || exit 1

echo "== one face update into the server"
"$build/x11_update_bench" --benchmark_min_time=0.5

# Median and range of a column of numbers.
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "median %.3f (%.3f .. %.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
echo "== exec to the first window on the screen: the program, then the floor (a bare Xlib window)"
"$build/x11_map_wait" "$runs" "$@"
"$build/x11_map_wait" "$runs" "$build/x11_first_window_floor"
# Every start but the first after the fonts change finds fontconfig's
# answers in the user's cache, as the ones above do; this one does not.
echo "== the program, each start with no font answers kept"
for run in $(seq "$runs"); do
    rm -rf "$XDG_CACHE_HOME"
    "$build/x11_map_wait" 1 "$@" | sed -n 's/.*drawn: median \([0-9.]*\) ms.*/\1/p'
done | spread
echo

# Time on a CPU (ns) and times scheduled, summed over all threads, from
# schedstat: a wake-up is a time the kernel ran a thread of it.
sched() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1; runs += $3 } END { print ns, runs }'; }
window=5
# Appends to $2.cpu and $2.wakes the CPU ms and wake-ups a second of pid $1
# since the reading in $2.last.
read_window() {
    set -- "$1" "$2" $(sched "$1") $(cat "$2.last")
    echo "$3 $4 $5 $6" | awk -v w=$window '{ printf "%.4f\n", ($1 - $3) / 1e6 / w }' >> "$2.cpu"
    echo "$3 $4 $5 $6" | awk -v w=$window '{ printf "%.3f\n", ($2 - $4) / w }' >> "$2.wakes"
    echo "$3 $4" > "$2.last"
}
if ! command -v xclock >/dev/null 2>&1; then
    echo "xclock is not installed (x11-apps)"
    exit 1
fi
# Sleeps until the wall clock is MS milliseconds past a half second.
at_phase() {
    now=$(date +%s%N)
    wait=$(( ($1 * 1000000 - now % 500000000 + 1000000000) % 500000000 ))
    sleep "$(printf '%d.%09d' $((wait / 1000000000)) $((wait % 1000000000)))"
}
# Each wakes at a time of its own: xclock on the whole second, the floor 125
# ms and the program 250 ms after each half second. Two programs that wake
# together share one wake-up of the X server and of the CPU, and the one
# that comes second pays less: the figures would rank the order, not the work.
echo "== idle, all three at once, $seconds s in windows of $window s, over all threads"
xclock -update 1 >/dev/null 2>&1 &
peer=$!
at_phase 125
"$build/x11_idle_floor" &
floor=$!
at_phase 250
"$@" >/dev/null 2>&1 &
program=$!
pids="$program $peer $floor"
sleep 2
for who in program peer floor; do
    eval pid=\$$who
    sched "$pid" > "$XVFB_DIR/$who.last"
    : > "$XVFB_DIR/$who.cpu"; : > "$XVFB_DIR/$who.wakes"
done
for _ in $(seq $((seconds / window))); do
    sleep "$window"
    read_window "$program" "$XVFB_DIR/program"
    read_window "$peer" "$XVFB_DIR/peer"
    read_window "$floor" "$XVFB_DIR/floor"
done
# Window by window: the CPU of $1 over that of $2.
ratio() { paste "$XVFB_DIR/$1.cpu" "$XVFB_DIR/$2.cpu" | awk '{ printf "%.4f\n", $1 / $2 }' | spread; }
echo "the program ($*):"
echo "  CPU, ms a second:     $(spread < "$XVFB_DIR/program.cpu")"
echo "  wake-ups a second:    $(spread < "$XVFB_DIR/program.wakes")"
echo "xclock -update 1:"
echo "  CPU, ms a second:     $(spread < "$XVFB_DIR/peer.cpu")"
echo "  wake-ups a second:    $(spread < "$XVFB_DIR/peer.wakes")"
echo "the floor (x11_idle_floor):"
echo "  CPU, ms a second:     $(spread < "$XVFB_DIR/floor.cpu")"
echo "  wake-ups a second:    $(spread < "$XVFB_DIR/floor.wakes")"
echo "CPU window by window, the program over xclock: $(ratio program peer)"
echo "                        the floor over xclock:   $(ratio floor peer)"
echo "                        the program over the floor: $(ratio program floor)"
