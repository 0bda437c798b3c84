#!/usr/bin/env python3
"""What the size of nozos.ini costs: `nozos -X` as a whole process beside a
plain nozos.ini and beside one that also holds 1 MB of other programs'
sections, and beside a plain one with the program eight directories deep
instead of two (a temporary directory), in turn; then a first start beside
each (no section of the clock yet), with the replacements of the file
counted as they happen.
    usage: bench/clock/settings_size_bench.py build/nozos [RUNS]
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
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = dict(os.environ, NOZOS_DISPLAY="none", NOZOS_AUDIO="null", HOME=work,
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   NOZOS_FAKE_TIME="2026-12-20 13:47:00")
        names = ("plain", "big", "deep")
        cases = [prepare(work, "plain", nozos, env, b""), prepare(work, "big", nozos, env, other_sections(1 << 20)),
                 prepare(work, os.path.join("d2", "d3", "d4", "d5", "d6", "d7", "deep"), nozos, env, b"")]
        times = {name: [] for name in names}
        for _ in range(runs):
            for (directory, _), name in zip(cases, names):
                times[name].append(timed([os.path.join(directory, "nozos"), "-X"], env))
        plain, big, deep = summary(times["plain"]), summary(times["big"]), summary(times["deep"])
        print(f"nozos -X beside a plain nozos.ini:       median {plain[0]:.1f} ms (min {plain[1]:.1f}, max {plain[2]:.1f})")
        print(f"nozos -X beside 1 MB of other sections:  median {big[0]:.1f} ms (min {big[1]:.1f}, max {big[2]:.1f})")
        print(f"ratio of the medians (big / plain):      {big[0] / plain[0]:.2f} over {runs} runs each, in turn")
        print(f"nozos -X 8 directories deep, plain:      median {deep[0]:.1f} ms (min {deep[1]:.1f}, max {deep[2]:.1f})")
        print(f"ratio of the medians (8 deep / 2 deep):  {deep[0] / plain[0]:.2f}")
        for (directory, extra), name in zip(cases, names):
            wall, replacements, size = first_start(directory, extra, env)
            print(f"first start, {name:5}: {wall * 1000:.1f} ms, nozos.ini replaced {replacements} time(s), "
                  f"{size} bytes at the end")


main()
