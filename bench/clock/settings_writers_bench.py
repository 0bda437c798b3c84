#!/usr/bin/env python3
"""Another program edits nozos.ini while the clock saves it ten times a
second: counts the edits and the sections lost.

The clock runs headless; `winmsg` toggles its hold of all alarms every
100 ms, and each toggle is a save (the file replaced). Meanwhile an editor
changes a counter of its own in nozos.ini, among forty sections of other
programs, every 20 to 80 ms, in one of three ways:
  in-place  truncates the file and writes it again in 4 KB pieces
  sed       runs `sed -i`, which renames a new file over the old one
  rename    writes a new file beside it and renames it over the old one
Before each edit it reads the file: an edit of its own that is no longer
there is a lost edit; a read that lacks sections the file had is a loss
of sections (the file is then put back whole, so that each loss counts
once). An edit lost because the clock read the file before the edit
landed is the clock's fault; the editor's overwriting a save it had not
read (it cannot know of it) costs the clock's toggle, which is not
counted here.
    usage: bench/clock/settings_writers_bench.py build/nozos build/winmsg [SECONDS]
"""
import ctypes
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

SECTION = "[Nozo Clock\uff65S]".encode("cp932")
OTHER_SECTIONS = 40
HOLD_ALARMS = "2416"  # the system-menu command that toggles the hold and saves it


IN_MOVED_FROM = 0x40


class SaveCounter:
    """Counts the clock's saves: its temporary files renamed over nozos.ini."""

    def __init__(self, directory):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        self.libc.inotify_add_watch(self.fd, directory.encode(), IN_MOVED_FROM)
        self.saves = 0

    def count(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.saves
            offset = 0
            while offset < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16: offset + 16 + length].rstrip(b"\0")
                if mask & IN_MOVED_FROM and name.startswith(b".nozos.ini.") and name.endswith(b".tmp"):
                    self.saves += 1
                offset += 16 + length

    def close(self):
        os.close(self.fd)


def other_sections():
    return b"".join(f"[Other Program {n}]\r\nWindowPos=10,20,300,400\r\nRecent=C:\\DOCS\\R{n}.TXT\r\n\r\n".encode()
                    for n in range(OTHER_SECTIONS))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def with_count(data, count):
    if re.search(rb"^Count=\d+\r$", data, re.M):
        return re.sub(rb"^Count=\d+\r$", b"Count=%d\r" % count, data, count=1, flags=re.M)
    return data + b"\r\n[Editor]\r\nCount=%d\r\n" % count


def edit_in_place(path, count):
    data = with_count(read(path), count)
    with open(path, "r+b") as f:
        f.truncate(0)
        for start in range(0, len(data), 4096):
            f.write(data[start:start + 4096])
            f.flush()


def edit_by_sed(path, count):
    subprocess.run(["sed", "-i", f"s/^Count=[0-9]*\\r$/Count={count}\\r/", path], check=True)


def edit_by_rename(path, count):
    data = with_count(read(path), count)
    temp = path + ".editor"
    with open(temp, "wb") as f:
        f.write(data)
    os.rename(temp, path)


EDITORS = {"in-place": edit_in_place, "sed": edit_by_sed, "rename": edit_by_rename}


def sections_in(data):
    return len(re.findall(rb"^\[Other Program \d+\]\r$", data, re.M)) + (SECTION in data)


def run_editor(path, edit, seconds, whole, counter):
    counts = {"edits": 0, "lost edits": 0, "lost sections": 0}
    count, deadline = 0, time.monotonic() + seconds
    rng = random.Random(20270103)
    while time.monotonic() < deadline:
        time.sleep(rng.uniform(0.02, 0.08))
        data = read(path)
        if sections_in(data) < OTHER_SECTIONS + 1:
            counts["lost sections"] += 1
            with open(path, "wb") as f:
                f.write(whole)
            continue
        found = re.search(rb"^Count=(\d+)\r$", data, re.M)
        if count and (found is None or int(found.group(1)) != count):
            counts["lost edits"] += 1
        count += 1
        edit(path, count)
        counts["edits"] += 1
        counter.count()  # drained as it goes: a burst of events must not overflow its queue
    return counts


def run_mode(nozos, winmsg, work, mode, seconds):
    directory = os.path.join(work, mode)
    os.mkdir(directory)
    run = os.path.join(directory, "run")
    os.mkdir(run, 0o700)
    shutil.copy(nozos, os.path.join(directory, "nozos"))
    env = dict(os.environ, NOZOS_DISPLAY="none", NOZOS_AUDIO="null", HOME=directory, XDG_RUNTIME_DIR=run,
               XDG_CONFIG_HOME=os.path.join(directory, "config"))
    env.pop("DISPLAY", None)
    path = os.path.join(directory, "nozos.ini")
    subprocess.run([os.path.join(directory, "nozos"), "-X"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    whole = with_count(other_sections() + read(path), 0)
    with open(path, "wb") as f:
        f.write(whole)
    clock = subprocess.Popen([os.path.join(directory, "nozos"), "-N"], env=env, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    counter = SaveCounter(directory)
    stop, saves = threading.Event(), [0]

    def save_ten_a_second():
        while not stop.is_set():
            if subprocess.run([winmsg, "post", "-", "WM_SYSCOMMAND", HOLD_ALARMS], env=env).returncode == 0:
                saves[0] += 1
            time.sleep(0.1)

    saver = threading.Thread(target=save_ten_a_second)
    saver.start()
    counts = run_editor(path, EDITORS[mode], seconds, whole, counter)
    stop.set()
    saver.join()
    counts["saves made"] = counter.count()
    counter.close()
    subprocess.run([winmsg, "post", "-", "WM_CLOSE"], env=env)
    clock.wait(timeout=10)
    counts["saves asked"] = saves[0]
    counts["sections at the end"] = sections_in(read(path))
    return counts


def main():
    nozos, winmsg = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30
    with tempfile.TemporaryDirectory() as work:
        for mode in EDITORS:
            counts = run_mode(os.path.abspath(nozos), os.path.abspath(winmsg), work, mode, seconds)
            print(f"{mode:9} over {seconds:.0f} s: {counts['edits']} edits, {counts['saves asked']} saves asked, "
                  f"{counts['saves made']} made; "
                  f"lost edits {counts['lost edits']}, lost sections {counts['lost sections']}, "
                  f"sections at the end {counts['sections at the end']} of {OTHER_SECTIONS + 1}")


main()
