#!/usr/bin/env python3
"""Measures the voice's pitch over a whole phrase, to compare voices.

    pitch.py DIR NAME...    the pitch of NAME... (DIR/name.wav, 8-bit mono)
                            played back to back

Prints the number of voiced 10 ms frames, the median pitch and how far the
pitch moves: between the 5th and 95th percentile (the figure to compare;
a stray frame cannot swell it) and between the lowest and the highest frame.
A pitch track with a YIN-style difference function: standard library only.
"""

import math
import operator
import os
import sys
import wave

LOWEST_HZ = 70.0
HIGHEST_HZ = 500.0
WINDOW_S = 0.030
HOP_S = 0.010
# A frame this far below the loudest is too quiet to have a pitch worth
# counting; a dip of the normalised difference under the threshold is voiced.
SILENCE_DB = -30.0
DIP_THRESHOLD = 0.15


def read_8bit(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 1 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: not 8-bit mono")
        return [s - 128 for s in w.readframes(w.getnframes())], w.getframerate()


def halved(x):
    """Every pair averaged: half the rate is plenty for a voice's pitch."""
    return [(x[i] + x[i + 1]) / 2 for i in range(0, len(x) - 1, 2)]


def frame_pitch(x, start, window, lag_min, lag_max):
    """The frame's pitch period in samples, or None if it is not voiced."""
    frame = x[start:start + window]
    own = shifted = sum(v * v for v in frame)
    total, normalised = 0.0, [1.0] * (lag_max + 2)
    for lag in range(1, lag_max + 2):
        # The shifted window's energy slides along; the difference of the two
        # windows is their energies less twice their correlation.
        shifted += x[start + lag + window - 1] ** 2 - x[start + lag - 1] ** 2
        diff = own + shifted - 2 * sum(
            map(operator.mul, frame, x[start + lag:start + lag + window]))
        total += diff
        normalised[lag] = diff * lag / total if total > 0 else 1.0
    best = None
    for lag in range(lag_min, lag_max + 1):
        if normalised[lag] < DIP_THRESHOLD:
            while lag + 1 <= lag_max and normalised[lag + 1] < normalised[lag]:
                lag += 1
            best = lag
            break
    if best is None:
        return None
    # A parabola through the dip and its neighbours places it between samples.
    a, b, c = normalised[best - 1], normalised[best], normalised[best + 1]
    bend = a - 2 * b + c
    return best + (0.5 * (a - c) / bend if bend > 0 else 0.0)


def pitch_track(samples, rate):
    """Pitch in Hz of each 10 ms frame, None where unvoiced or quiet."""
    x, rate = halved(samples), rate / 2
    window, hop = round(WINDOW_S * rate), round(HOP_S * rate)
    lag_min, lag_max = int(rate / HIGHEST_HZ), int(rate / LOWEST_HZ) + 1
    x += [0] * (window + lag_max + 2)
    starts = range(0, len(x) - window - lag_max - 2, hop)
    loudness = [math.sqrt(sum(v * v for v in x[s:s + window]) / window) for s in starts]
    floor = max(loudness) * 10 ** (SILENCE_DB / 20)
    track = []
    for start, level in zip(starts, loudness):
        period = frame_pitch(x, start, window, lag_min, lag_max) if level >= floor else None
        track.append(rate / period if period else None)
    return track


def semitones(low, high):
    return 12 * math.log2(high / low)


def percentile(sorted_values, fraction):
    return sorted_values[min(len(sorted_values) - 1, int(fraction * len(sorted_values)))]


def pitch_summary(samples, rate):
    """(voiced frames, median Hz, 5..95 % range, full range), ranges in semitones."""
    voiced = sorted(f for f in pitch_track(samples, rate) if f)
    if not voiced:
        return 0, 0.0, 0.0, 0.0
    return (len(voiced), percentile(voiced, 0.5),
            semitones(percentile(voiced, 0.05), percentile(voiced, 0.95)),
            semitones(voiced[0], voiced[-1]))


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    directory, names = sys.argv[1], sys.argv[2:]
    samples, rates = [], set()
    for name in names:
        part, rate = read_8bit(os.path.join(directory, name.lower() + ".wav"))
        samples += part
        rates.add(rate)
    if len(rates) != 1:
        raise SystemExit("the recordings have different rates")
    frames, median, middle, full = pitch_summary(samples, rates.pop())
    print(f"{frames} voiced frames, median {median:.0f} Hz, "
          f"range {middle:.1f} semitones (5..95 %), {full:.1f} in all")


if __name__ == "__main__":
    main()
