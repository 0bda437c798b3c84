#!/usr/bin/env python3
"""`nozos -X` as a whole process into the null sink, and beside it Open JTalk
(the voice the recordings are made with) speaking the same phrase into a
file, in turn: median wall time, peak memory, and the ratio.
    usage: bench/clock/speak_bench.py build/nozos [RUNS]
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "wave"))
import speech  # noqa: E402


def run(command, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    return wall, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, before


def main():
    nozos, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 21
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(nozos, os.path.join(work, "nozos"))
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = dict(os.environ, NOZOS_DISPLAY="none", NOZOS_AUDIO="null", XDG_RUNTIME_DIR=os.path.join(work, "run"),
                   NOZOS_FAKE_TIME="2026-12-20 13:47:00")
        clock = [os.path.join(work, "nozos"), "-X"]
        subprocess.run(clock, env=env, check=True)  # the first start writes nozos.ini
        have_jtalk = shutil.which("open_jtalk") is not None
        if have_jtalk:
            with open(os.path.join(work, "phrase.txt"), "w", encoding="utf-8") as f:
                f.write("午後一時四十七分です\n")
            speak = ["open_jtalk", "-x", speech.compile_dictionary(speech.DICTIONARY, work),
                     "-m", speech.VOICE, *speech.OPEN_JTALK_OPTIONS,
                     "-ow", os.path.join(work, "jtalk.wav"), os.path.join(work, "phrase.txt")]
        times = {"nozos": [], "jtalk": []}
        for _ in range(runs):
            times["nozos"].append(run(clock, env)[0])
            if have_jtalk:
                times["jtalk"].append(run(speak, env)[0])
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        n = statistics.median(times["nozos"])
        print(f"nozos -X (null sink):      median {n * 1000:.1f} ms over {runs} runs")
        if have_jtalk:
            j = statistics.median(times["jtalk"])
            print(f"open_jtalk to a file:      median {j * 1000:.1f} ms; nozos/open_jtalk = {n / j:.2f}")
        print(f"largest child peak RSS:    {peak} KiB")


main()
