#!/bin/sh
# The clock idle between chimes, headless: CPU time (the scheduler's
# nanoseconds) and wake-ups of all the process's threads over SECONDS
# (default 60).   usage: bench/clock/idle_bench.sh build/nozos [SECONDS]
set -eu
nozos=$1; seconds=${2:-60}
dir=$(mktemp -d)
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=1\r\n' > nozos.ini
HOME="$dir" NOZOS_DISPLAY=none NOZOS_AUDIO=null XDG_RUNTIME_DIR="$dir/run" ./nozos -N &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
sleep 2

# Sums over every thread: the nanoseconds run (schedstat), the times woken
# to run (voluntary and involuntary switches), and the RSS.
sample() {  # prints: cpu_ns wake_ups rss_kib
    cat /proc/$pid/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f ", ns }'
    cat /proc/$pid/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { wake += $2 } END { printf "%d ", wake }'
    awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"
}
set -- $(sample)
cpu0=$1; wake0=$2; rss0=$3
sleep "$seconds"
set -- $(sample)
awk -v c="$(( $1 - cpu0 ))" -v w="$(( $2 - wake0 ))" -v s="$seconds" -v r0="$rss0" -v r1="$3" 'BEGIN {
    printf "idle %d s, all threads: cpu %.3f ms (%.4f %% of one core), %d wake-ups (%.2f a second), RSS %d -> %d KiB\n",
        s, c / 1e6, 100 * c / 1e9 / s, w, w / s, r0, r1 }'
