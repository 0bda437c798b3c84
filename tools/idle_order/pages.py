# The reader behind pages.sh: lackey's trace on stdin ("I  addr,size" for an
# instruction, " L/S/M addr,size" for data). Arguments: the file that will
# hold the traced pid, the C library's path, poll's and ClockTick's offsets
# (hex) in the library and in the program, and how many ticks to count.
import collections, os, sys

pid_file, libc_path, poll_offset, tick_offset, ticks_wanted = sys.argv[1:6]
ticks_wanted = int(ticks_wanted)


def mappings():
    try:
        pid = open(pid_file).read().strip()
        lines = open(f"/proc/{pid}/maps").read().splitlines()
    except OSError:
        return None
    maps = []
    for line in lines:
        parts = line.split()
        low, high = (int(x, 16) for x in parts[0].split("-"))
        maps.append((low, high, int(parts[2], 16), parts[5] if len(parts) > 5 else ""))
    return maps


def base_of(maps, path_end):
    for low, _, offset, path in maps:
        if path.endswith(path_end) and offset == 0:
            return low
    return None


poll_at = tick_at = None
maps = None
code, data = set(), set()
stretches = collections.deque()  # (ticks in it, code pages, data pages)
ticks_in_stretch = 0
seen_ticks = 0
for count, line in enumerate(sys.stdin):
    if poll_at is None:
        if count % 200000 == 0:
            maps = mappings()
            if maps:
                libc, program = base_of(maps, os.path.basename(libc_path)), base_of(maps, "/nozos")
                if libc is not None and program is not None:
                    poll_at, tick_at = libc + int(poll_offset, 16), program + int(tick_offset, 16)
        continue
    if len(line) < 4 or line[0] == "=":
        continue
    address = int(line[3:].split(",")[0], 16)
    if line[0] == "I":
        if address == poll_at:
            stretches.append((ticks_in_stretch, code, data))
            code, data, ticks_in_stretch = set(), set(), 0
            while len(stretches) > 4 * ticks_wanted:
                stretches.popleft()
            if count % 50 == 0:
                maps = mappings() or maps
        elif address == tick_at:
            ticks_in_stretch += 1
            seen_ticks += 1
            if seen_ticks == ticks_wanted * 3:
                # Start-up is long over; the last stretches are the idle ones.
                maps = mappings() or maps
                break
        code.add(address >> 12)
    else:
        data.add(address >> 12)


def region(page):
    for low, high, _, path in maps:
        if low <= page << 12 < high:
            return os.path.basename(path) or "anonymous"
    return "unmapped"


# The last stretches that hold ticks_wanted ticks, from a stretch that
# begins a wake-up with a tick.
kept, ticks = [], 0
for stretch in reversed(stretches):
    kept.append(stretch)
    ticks += stretch[0]
    if ticks >= ticks_wanted:
        break
by_kind = collections.Counter()
for _, code_pages, data_pages in kept:
    for page in code_pages:
        by_kind["code, the program" if region(page) == "nozos" else "code, libraries"] += 1
    for page in data_pages:
        by_kind["data, heap and stack" if region(page) == "anonymous" else "data, the rest"] += 1
print(f"{ticks} ticks in {len(kept)} stretches between polls; pages touched a tick, summed over the stretches:")
for kind in ("code, the program", "code, libraries", "data, heap and stack", "data, the rest"):
    print(f"  {kind:22s} {by_kind[kind] / ticks:6.1f}")
print(f"  {'all':22s} {sum(by_kind.values()) / ticks:6.1f}")
