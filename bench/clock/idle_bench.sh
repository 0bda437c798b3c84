#!/bin/sh
# The clock idle between chimes, headless: CPU time and wake-ups of the
# process over SECONDS (default 60).   usage: bench/clock/idle_bench.sh build/nozos [SECONDS]
set -eu
nozos=$1; seconds=${2:-60}
dir=$(mktemp -d)
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=1\r\n' > nozos.ini
NOZOS_DISPLAY=none NOZOS_AUDIO=null XDG_RUNTIME_DIR="$dir/run" ./nozos -N &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
sleep 2

sample() {  # prints: cpu_ticks voluntary_switches rss_kib
    awk '{ printf "%d ", $14 + $15 }' "/proc/$pid/stat"
    awk '/^voluntary_ctxt_switches/ { wake = $2 } /^VmRSS/ { rss = $2 } END { print wake, rss }' "/proc/$pid/status"
}
set -- $(sample)
cpu0=$1; wake0=$2; rss0=$3
sleep "$seconds"
set -- $(sample)
ticks=$(getconf CLK_TCK)
awk -v c=$(( $1 - cpu0 )) -v w=$(( $2 - wake0 )) -v s="$seconds" -v t="$ticks" -v r0="$rss0" -v r1="$3" 'BEGIN {
    printf "idle %d s: cpu %.3f s (%.4f %% of one core), %d wake-ups (%.2f a second), RSS %d -> %d KiB\n",
        s, c / t, 100 * c / t / s, w, w / s, r0, r1 }'
