# The reader behind pages.sh: lackey's trace on stdin ("I  addr,size" for an
# instruction, " L/S/M addr,size" for data). Arguments: the file that will
# hold the traced pid, the C library's path, the offsets (hex) of the waits
# (epoll_wait and poll, with commas between) in the library and of ClockTick
# in the program, and how many ticks to count; then,
# optionally, the program's path and a file to which the names of the
# program's data those ticks touched are written, most often touched first.
import collections, os, subprocess, sys

pid_file, libc_path, wait_offsets, tick_offset, ticks_wanted = sys.argv[1:6]
ticks_wanted = int(ticks_wanted)
program_path, data_names_path = (sys.argv[6:8] + [None, None])[:2]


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


waits_at, tick_at = None, None
maps = None
code, data = set(), set()
stretches = collections.deque()  # (ticks in it, code pages, data pages)
ticks_in_stretch = 0
seen_ticks = 0
for count, line in enumerate(sys.stdin):
    if waits_at is None:
        if count % 200000 == 0:
            maps = mappings()
            if maps:
                libc, program = base_of(maps, os.path.basename(libc_path)), base_of(maps, "/nozos")
                if libc is not None and program is not None:
                    waits_at = {libc + int(offset, 16) for offset in wait_offsets.split(",")}
                    tick_at = program + int(tick_offset, 16)
        continue
    if len(line) < 4 or line[0] == "=":
        continue
    address = int(line[3:].split(",")[0], 16)
    if line[0] == "I":
        if address in waits_at:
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
        data.add(address >> 3)  # 8-byte words: the data's names are wanted too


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
    for page in {word >> 9 for word in data_pages}:
        by_kind["data, heap and stack" if region(page) == "anonymous" else "data, the rest"] += 1
print(f"{ticks} ticks in {len(kept)} stretches between waits; pages touched a tick, summed over the stretches:")
for kind in ("code, the program", "code, libraries", "data, heap and stack", "data, the rest"):
    print(f"  {kind:22s} {by_kind[kind] / ticks:6.1f}")
print(f"  {'all':22s} {sum(by_kind.values()) / ticks:6.1f}")


def program_data_symbols():
    """(start, end, name) of the program's data, as the linker placed it."""
    listing = subprocess.run(["nm", "--defined-only", "-S", program_path], capture_output=True, text=True).stdout
    symbols = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "bBdDrRuV" and int(fields[1], 16) > 0:
            start = int(fields[0], 16)
            symbols.append((start, start + int(fields[1], 16), fields[3]))
    return sorted(symbols)


if data_names_path:
    import bisect
    base = base_of(maps, "/nozos")
    symbols = program_data_symbols()
    starts = [start for start, _, _ in symbols]
    stretches_touching = collections.Counter()
    for _, _, words in kept:
        names = set()
        for word in words:
            at = (word << 3) - base
            i = bisect.bisect_right(starts, at) - 1
            if i >= 0 and at < symbols[i][1]:
                names.add(symbols[i][2])
        stretches_touching.update(names)
    with open(data_names_path, "w") as out:
        for name, _ in sorted(stretches_touching.items(), key=lambda item: (-item[1], item[0])):
            print(name, file=out)
