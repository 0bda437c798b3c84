#!/bin/sh
# How many 4 KiB pages of code and data the idle clock touches per tick on X,
# the figure the layout of tools/idle_order/idle_path.txt is for: on a cold
# cache each page costs more than the instructions on it.
#   tools/idle_order/pages.sh BUILD_DIR [TICKS [DATA_NAMES]]
# Runs the clock under valgrind's lackey, on an Xvfb and in a home of its
# own, cuts the trace of every access at each entry to epoll_wait() or poll()
# (the message loop's wait and the X library's before it writes: a stretch of
# work between two waits) and reports, over the last TICKS ticks, the pages
# each stretch touched, summed and divided by the ticks; with DATA_NAMES, also
# writes there the names of the program's data those ticks touched, most
# often touched first (record.sh lays them out together). Slow: a few minutes.
set -eu
build=$(cd "$1" && pwd)
ticks=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/idle_clock.sh"
libc=$(ldd "$home/nozos" | awk '/libc\.so/ { print $3 }')
waits=$(nm -D --defined-only "$libc" | awk '$3 ~ /^(epoll_wait|poll)(@|$)/ { print $1 }' | paste -sd,)
tick=$(nm --defined-only "$home/nozos" | awk '$3 == "_Z9ClockTickt" { print $1; exit }')
mkfifo "$home/trace"
python3 "$here/pages.py" "$home/pid" "$libc" "$waits" "$tick" "$ticks" ${3:+"$home/nozos" "$3"} < "$home/trace" &
reader=$!
cd "$home"
valgrind --tool=lackey --trace-mem=yes --log-file="$home/trace" ./nozos -N >/dev/null 2>&1 &
pid=$!
echo "$pid" > "$home/pid"
wait "$reader"
