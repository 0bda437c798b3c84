#!/usr/bin/env python3
"""`nozos -X` as a whole process into the null sink, and beside it Open JTalk
(the voice the recordings are made with) speaking the same phrase into a
file, in turn: median wall time and each program's own peak memory, and the
ratios. The clock runs two directories deep (a temporary directory) and,
in the same turns, a copy of it eight deep, whose time should be the same. The peak is taken by GNU time, a small process of its own: a child
forked from this interpreter would count the interpreter's pages as its own.
    usage: bench/clock/speak_bench.py build/nozos [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "wave"))
import speech  # noqa: E402


def run(command, env, work):
    """Wall time in seconds, then the program's own peak RSS in KiB from a second run."""
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    report = os.path.join(work, "peak.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    with open(report) as f:
        return wall, int(f.read().split()[-1])


def main():
    nozos, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 21
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(nozos, os.path.join(work, "nozos"))
        deep = os.path.join(work, *(f"d{level}" for level in range(3, 9)))
        os.makedirs(deep)
        shutil.copy(nozos, os.path.join(deep, "nozos"))
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = dict(os.environ, NOZOS_DISPLAY="none", NOZOS_AUDIO="null", HOME=work, XDG_RUNTIME_DIR=os.path.join(work, "run"),
                   NOZOS_FAKE_TIME="2026-12-20 13:47:00")
        clock = [os.path.join(work, "nozos"), "-X"]
        deep_clock = [os.path.join(deep, "nozos"), "-X"]
        for first in (clock, deep_clock):
            subprocess.run(first, env=env, check=True)  # the first start writes nozos.ini
        have_jtalk = shutil.which("open_jtalk") is not None
        if have_jtalk:
            with open(os.path.join(work, "phrase.txt"), "w", encoding="utf-8") as f:
                f.write("午後一時四十七分です\n")
            speak = ["open_jtalk", "-x", speech.compile_dictionary(speech.DICTIONARY, work),
                     "-m", speech.VOICE, *speech.OPEN_JTALK_OPTIONS,
                     "-ow", os.path.join(work, "jtalk.wav"), os.path.join(work, "phrase.txt")]
        results = {"nozos": [], "deep": [], "jtalk": []}
        for _ in range(runs):
            results["nozos"].append(run(clock, env, work))
            results["deep"].append(run(deep_clock, env, work))
            if have_jtalk:
                results["jtalk"].append(run(speak, env, work))

        def report(name, label):
            walls = sorted(r[0] * 1000 for r in results[name])
            peaks = sorted(r[1] for r in results[name])
            print(f"{label}: median {statistics.median(walls):.1f} ms (min {walls[0]:.1f}, max {walls[-1]:.1f}), "
                  f"own peak RSS median {statistics.median(peaks):.0f} KiB (min {peaks[0]}, max {peaks[-1]})")
            return statistics.median(walls), statistics.median(peaks)

        n = report("nozos", "nozos -X (null sink), 2 directories deep")
        d = report("deep", "nozos -X (null sink), 8 directories deep")
        print(f"8 deep / 2 deep: time {d[0] / n[0]:.2f}")
        if have_jtalk:
            j = report("jtalk", "open_jtalk to a file")
            print(f"nozos/open_jtalk: time {n[0] / j[0]:.2f}, peak RSS {n[1] / j[1]:.2f} over {runs} runs each, in turn")


main()
