#!/bin/sh
# Records which of the clock's own functions run while it sits idle on X (two
# ticks a second, the face moving every second), hottest first, then the data
# of its own those ticks touch (its globals, vtables and constants), and
# writes both to idle_path.txt beside this script. The link lays them out
# next to each other, so that a wake-up touches a few pages of code and data
# instead of a few dozen scattered over the program.
#   tools/idle_order/record.sh BUILD_DIR [SECONDS]
# Needs valgrind and Xvfb; runs in a home and on a display of its own, and
# takes a few minutes more than SECONDS (the data are traced access by access
# by pages.sh). Run it
# again when the idle path has changed much: a stale list still links, it
# only lays the code out less well.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/idle_clock.sh"
cd "$home"
# Counting starts once the start-up (fonts, resources, the first paint) is
# over; names stay mangled, as the linker knows them.
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$home/idle.out" ./nozos -N >/dev/null 2>&1 &
pid=$!
sleep 20
callgrind_control -z "$pid" >/dev/null 2>&1
sleep "$seconds"
callgrind_control -d "$pid" >/dev/null 2>&1
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
out="$home/idle.out.1"
# The functions of the program that ran, ordered by how often they were
# called: what every wake-up runs comes first, what only a new second or a new
# minute runs after it.
callgrind_annotate --threshold=100 "$out" 2>/dev/null |
    sed -n 's/^ *[0-9,]* ([ 0-9.]*%)  [^ ]*:\([^ ]*\) \[.*\/nozos\]$/\1/p' |
    sed "s/'[0-9]*\$//" | grep -v '^(below main)$' | awk '!seen[$0]++' > "$home/ran.txt"
python3 - "$out" "$home/ran.txt" > "$here/idle_path.txt" <<'PY'
import re, sys
names, calls, callee = {}, {}, None
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
    if m:
        name = names.setdefault(m.group(1), (m.group(2) or "").strip())
        callee = re.sub(r"'\d+$", "", name) if line.startswith("cfn=") else None
    elif line.startswith("calls=") and callee:
        calls[callee] = calls.get(callee, 0) + int(line.split()[0][6:])
ran = [l.strip() for l in open(sys.argv[2]) if l.strip()]
# A function that ran but was never called in the window is a loop's body.
for name in sorted(ran, key=lambda n: -calls.get(n, float("inf"))):
    print(name)
PY
functions=$(wc -l < "$here/idle_path.txt")
sh "$here/pages.sh" "$build" 20 "$home/data.txt" >/dev/null
cat "$home/data.txt" >> "$here/idle_path.txt"
echo "$functions functions and $(wc -l < "$home/data.txt") data written to $here/idle_path.txt"
