#!/usr/bin/env python3
"""What the size of nozos.ini costs: `nozos -X` as a whole process beside a
plain nozos.ini and beside ones that also hold 1 MB and 10 MB of other
programs' sections, and beside a plain one with the program eight
directories deep instead of two (a temporary directory), in turn, with
`grep` over the 10 MB file (for the clock's section) as the floor; then a
first start beside each (no section of the clock yet), with the
replacements of the file counted as they happen. Given a second build
(an older one, say), its plain and 10 MB cases run in the same turns.
    usage: bench/clock/settings_size_bench.py build/nozos [RUNS [OTHER_NOZOS]]
"""
import ctypes
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

IN_CLOSE_WRITE, IN_MOVED_TO = 0x08, 0x80
SECTION = "[Nozo Clock\uff65S]".encode("cp932")


def other_sections(size):
    """Sections of other programs, about `size` bytes of them."""
    lines, total, n = [], 0, 0
    while total < size:
        block = f"[Other Program {n}]\r\nWindowPos=10,20,300,400\r\nRecentFile=C:\\DOCS\\REPORT{n}.TXT\r\n\r\n"
        lines.append(block)
        total += len(block)
        n += 1
    return "".join(lines).encode("ascii")


class ReplacementCounter:
    """Counts how often a file is put in place (renamed over, or written and closed)."""

    def __init__(self, directory, name):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        self.libc.inotify_add_watch(self.fd, directory.encode(), IN_CLOSE_WRITE | IN_MOVED_TO)
        self.name = name.encode()

    def count(self):
        events = 0
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return events
            offset = 0
            while offset < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16: offset + 16 + length].rstrip(b"\0")
                if name == self.name and mask & (IN_CLOSE_WRITE | IN_MOVED_TO):
                    events += 1
                offset += 16 + length

    def close(self):
        os.close(self.fd)


def prepare(work, name, nozos, env, extra):
    """A directory with its own copy of the clock and a full nozos.ini."""
    directory = os.path.join(work, name)
    os.makedirs(directory)
    shutil.copy(nozos, os.path.join(directory, "nozos"))
    subprocess.run([os.path.join(directory, "nozos"), "-X"], env=env, check=True)
    ini = os.path.join(directory, "nozos.ini")
    with open(ini, "rb") as f:
        own = f.read()
    with open(ini, "wb") as f:
        f.write(extra + own)
    return directory, extra


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def summary(times):
    ms = sorted(t * 1000 for t in times)
    return statistics.median(ms), ms[0], ms[-1]


def first_start(directory, extra, env):
    ini = os.path.join(directory, "nozos.ini")
    with open(ini, "wb") as f:
        f.write(extra)
    counter = ReplacementCounter(directory, "nozos.ini")
    wall = timed([os.path.join(directory, "nozos"), "-X"], env)
    replacements = counter.count()
    counter.close()
    return wall, replacements, os.path.getsize(ini)


def main():
    nozos, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 21
    other = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = dict(os.environ, NOZOS_DISPLAY="none", NOZOS_AUDIO="null", HOME=work,
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   NOZOS_FAKE_TIME="2026-12-20 13:47:00")
        sizes = {"plain": 0, "1 MB": 1 << 20, "10 MB": 10 << 20}
        cases = {name: prepare(work, name.replace(" ", ""), nozos, env, other_sections(size) if size else b"")
                 for name, size in sizes.items()}
        cases["deep"] = prepare(work, os.path.join("d2", "d3", "d4", "d5", "d6", "d7", "deep"), nozos, env, b"")
        if other:
            cases["other plain"] = prepare(work, "otherplain", other, env, b"")
            cases["other 10 MB"] = prepare(work, "other10MB", other, env, other_sections(sizes["10 MB"]))
        times = {name: [] for name in list(cases) + ["grep"]}
        big_ini = os.path.join(cases["10 MB"][0], "nozos.ini")
        for _ in range(runs):
            for name, (directory, _) in cases.items():
                times[name].append(timed([os.path.join(directory, "nozos"), "-X"], env))
            times["grep"].append(timed(["grep", "-c", "-F", SECTION, big_ini], env))
        for name in times:
            median, low, high = summary(times[name])
            what = {"grep": "grep -F over the 10 MB file", "deep": "nozos -X 8 directories deep",
                    "other plain": "other build beside plain", "other 10 MB": "other build beside 10 MB"}.get(
                name, f"nozos -X beside {name:>5}")
            print(f"{what:30} median {median:7.1f} ms (min {low:.1f}, max {high:.1f})")
        plain = statistics.median(times["plain"])
        print(f"ratios of the medians over {runs} runs each, in turn: 1 MB / plain "
              f"{statistics.median(times['1 MB']) / plain:.2f}, 10 MB / plain "
              f"{statistics.median(times['10 MB']) / plain:.2f}, 10 MB / grep "
              f"{statistics.median(times['10 MB']) / statistics.median(times['grep']):.2f}, 8 deep / 2 deep "
              f"{statistics.median(times['deep']) / plain:.2f}")
        if other:
            print(f"other build: 10 MB / grep "
                  f"{statistics.median(times['other 10 MB']) / statistics.median(times['grep']):.2f}")
        for name, (directory, extra) in cases.items():
            if name.startswith("other"):
                continue
            wall, replacements, size = first_start(directory, extra, env)
            print(f"first start, {name:>5}: {wall * 1000:.1f} ms, nozos.ini replaced {replacements} time(s), "
                  f"{size} bytes at the end")


main()
