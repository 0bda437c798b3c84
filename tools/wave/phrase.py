#!/usr/bin/env python3
"""Lists the recordings' lengths and joins fragments into one phrase.

    phrase.py DIR                      lengths of every .wav in DIR, and of
                                       a few phrases as the clock plays them
                                       with their pitch range and joins
    phrase.py DIR OUT.wav NAME...      NAME... back to back in OUT.wav,
                                       to listen to a phrase as a whole
"""

import os
import sys
import wave

from pitch import pitch_summary, read_8bit

# Phrases as the clock speaks them with every option on and the ending です;
# 11:37 is the longest of all.
PHRASES = {
    "0:00": ["wpretime", "wclkam", "wclk12h", "wclk_desu"],
    "4:07": ["wpretime", "wclkam", "wclk04h", "wclk07m", "wclk_desu"],
    "9:09": ["wpretime", "wclkam", "wclk09h", "wclk09m", "wclk_desu"],
    "10:30": ["wpretime", "wclkam", "wclk10h", "wclk30m", "wclk_desu"],
    "11:37": ["wpretime", "wclkam", "wclk11h", "wclk30", "wclk07m", "wclk_desu"],
    "12:30": ["wpretime", "wclkpm", "wclk12h", "wclk30m", "wclk_desu"],
    "13:47": ["wpretime", "wclkpm", "wclk01h", "wclk40", "wclk07m", "wclk_desu"],
    "23:47": ["wpretime", "wclkpm", "wclk11h", "wclk40", "wclk07m", "wclk_desu"],
    "23:59": ["wpretime", "wclkpm", "wclk11h", "wclk50", "wclk09m", "wclk_desu"],
}
# Dither moves silence by one step at most; two steps is sound.
SOUND_STEP = 2


def seconds(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def report(directory):
    names = sorted(f for f in os.listdir(directory) if f.endswith(".wav"))
    for name in names:
        path = os.path.join(directory, name)
        with wave.open(path) as w:
            print(f"{name[:-4]:<10} {seconds(path):6.3f} s  {w.getframerate()} Hz")
    for time, parts in PHRASES.items():
        total = sum(seconds(os.path.join(directory, p + ".wav")) for p in parts)
        print(f"phrase {time:>5}: {total:.3f} s  ({' '.join(parts)})")
        voice = [read_8bit(os.path.join(directory, p + ".wav")) for p in parts[1:]]
        _, median, middle, full = pitch_summary(
            [s for samples, _ in voice for s in samples], voice[0][1])
        print(f"   pitch: median {median:.0f} Hz, {middle:.1f} semitones "
              f"(5..95 %), {full:.1f} in all")
        print("   joins: " + ", ".join(
            f"{ms:.1f} ms / {step}" for ms, step in joins(voice)) +
            "  (silence in ms / sample step at each join)")


def quiet_run(samples):
    """Samples at the start that stay within dither of silence."""
    return next((i for i, s in enumerate(samples) if abs(s) >= SOUND_STEP),
                len(samples))


def joins(recordings):
    """Silence across each join of the recordings and the jump between the
    last sample of one and the first of the next (a click if it is large)."""
    found = []
    for (before, rate), (after, _) in zip(recordings, recordings[1:]):
        silence = quiet_run(before[::-1]) + quiet_run(after)
        found.append((silence / rate * 1000, abs(after[0] - before[-1])))
    return found


def join(directory, out, parts):
    with wave.open(out, "wb") as joined:
        for index, part in enumerate(parts):
            with wave.open(os.path.join(directory, part.lower() + ".wav")) as w:
                if index == 0:
                    joined.setparams(w.getparams())
                elif (w.getframerate(), w.getsampwidth(), w.getnchannels()) != (
                        joined.getframerate(), joined.getsampwidth(),
                        joined.getnchannels()):
                    raise SystemExit(f"{part}: format differs from {parts[0]}")
                joined.writeframes(w.readframes(w.getnframes()))


def main():
    if len(sys.argv) == 2:
        report(sys.argv[1])
    elif len(sys.argv) > 3:
        join(sys.argv[1], sys.argv[2], sys.argv[3:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
