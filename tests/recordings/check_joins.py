#!/usr/bin/env python3
"""Measures the committed fragments, joined as the clock plays them, against
the same sentence spoken whole by the same voice.

For each phrase the sentence is spoken by Open JTalk with the clock's
dictionary; its trace gives each word's span and morae. The joined
fragments are laid over it word by word (each fragment stretched to its
word's span) and compared:
  - the pitch contour: correlation of the two tracks in semitones;
  - each join: the pitch step across it and the near-silence at it, both
    beyond what the sentence itself has at that word boundary;
  - the hour words accented on their first mora: the pitch of that mora,
    which must not start low and rise as it does when a word is cut from
    the start of a sentence.

    check_joins.py WAVE_DIR          the figures, and whether they pass
    check_joins.py --self-test       spoilt phrases must each be caught
"""

import os
import statistics
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "wave"))
import speech  # noqa: E402
from check_recordings import case_failures  # noqa: E402

RATE = speech.RATE
WORDS = {f.name: f.word for f in speech.FRAGMENTS}

# What must hold over all the phrases.
LEAST_MEDIAN_CORRELATION = 0.91
MOST_STEP_SHARE = 0.12
MOST_SILENCE_SHARE = 0.12
STEP_ST = 3.0
SILENCE_MS = 5.0
LOWEST_FIRST_MORA_ST = -1.5

# Pitch track: 10 ms frames of 30 ms at half the rate, a voiced frame being
# a dip of the normalised difference below the threshold.
HOP_S = 0.010
WINDOW_S = 0.030
LOWEST_HZ, HIGHEST_HZ = 70.0, 500.0
DIP = 0.15
QUIET_DB = -30.0
# A join's pitch step is read from the nearest voiced frames this close to
# it on either side; near-silence is a 2 ms stretch this far below the
# phrase's loud level, counted over the run that reaches the join.
STEP_REACH_S = 0.100
SILENCE_DB = -25.0
SILENCE_REACH_S = 0.010


def phrase_names(hour, minute, ending):
    """The fragments the clock plays with 午前/午後 said, hour 0 as 零時."""
    names = ["wclkam" if hour < 12 else "wclkpm", f"wclk{hour % 12 if hour != 12 else 12:02d}h"]
    if minute and minute % 10 == 0:
        names.append(f"wclk{minute // 10}0m")
    elif minute:
        if minute > 10:
            names.append(f"wclk{minute // 10}0")
        names.append(f"wclk{minute % 10:02d}m")
    if ending:
        names.append({"です": "wclk_desu", "よ": "wclk_yo"}[ending])
    return names


# Every hour word, every units word after an hour and after each tens, every
# round minute, the hour alone, each ending and none.
PHRASES = [
    (0, 0, "です"), (1, 1, "です"), (2, 12, "です"), (3, 23, "です"), (4, 34, "です"),
    (5, 45, "です"), (6, 56, "です"), (7, 7, "です"), (8, 18, "です"), (9, 29, "です"),
    (10, 10, "です"), (11, 20, "です"), (12, 30, "です"), (13, 40, "よ"), (14, 50, None),
    (15, 0, None), (16, 5, "よ"), (17, 8, None), (18, 31, "です"), (19, 47, "です"),
    (20, 52, "です"), (21, 36, None), (22, 0, "です"), (23, 59, "です"), (3, 3, "です"),
    (9, 9, "です"), (10, 6, "です"), (5, 2, None), (2, 4, "よ"), (4, 0, "です"),
]

# Hour words whose accent falls after their first mora: that mora is high.
ACCENT_ONE_HOURS = [f.name for f in speech.FRAGMENTS
                    if f.name.endswith("h") and f.accent == 1]


def read_fragment(path):
    with wave.open(path) as w:
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype=np.uint8)
        if w.getframerate() != RATE or w.getsampwidth() != 1:
            raise SystemExit(f"{path}: not 8-bit at {RATE} Hz")
    return (raw.astype(np.float64) - 128) / 128


def spoken_sentence(text, dictionary, work):
    """The sentence at the fragments' rate, and its words from the trace."""
    stem = os.path.join(work, "sentence")
    wav48, trace = speech.speak(text, dictionary, stem)
    clean = stem + ".wav"
    subprocess.run(["sox", "-R", wav48, "-b", "16", clean, "highpass", "80",
                    "rate", "-v", str(RATE)], check=True, capture_output=True)
    samples, _ = speech.read_samples(clean)
    return np.asarray(samples, dtype=np.float64) / 32768, speech.parse_trace(trace)


def frame_period(y, start, window, lag_min, lag_max):
    """The frame's pitch period in samples, or None where it is unvoiced: the
    first dip of the normalised difference under DIP, placed between samples
    by a parabola (the track of tools/wave/pitch.py, in numpy)."""
    lags = np.arange(lag_max + 2)
    span = y[start:start + window + lag_max + 2]
    squares = np.concatenate([[0], np.cumsum(span ** 2)])
    shifted = squares[lags + window] - squares[lags]
    correlation = np.correlate(span, y[start:start + window], "valid")[:lag_max + 2]
    diff = np.maximum(shifted[0] + shifted - 2 * correlation, 0)
    diff[0] = 0
    total = np.cumsum(diff)
    normal = np.ones_like(diff)
    normal[1:] = np.where(total[1:] > 0, diff[1:] * lags[1:] / np.maximum(total[1:], 1e-12), 1)
    below = np.nonzero(normal[lag_min:lag_max + 1] < DIP)[0]
    if not len(below):
        return None
    lag = lag_min + below[0]
    while lag + 1 <= lag_max and normal[lag + 1] < normal[lag]:
        lag += 1
    a, b, c = normal[lag - 1], normal[lag], normal[lag + 1]
    bend = a - 2 * b + c
    return lag + (0.5 * (a - c) / bend if bend > 0 else 0.0)


def pitch_track(x):
    """Semitones above 100 Hz for each 10 ms frame; NaN where unvoiced or
    too quiet to count."""
    y = x[:len(x) // 2 * 2].reshape(-1, 2).mean(axis=1)
    rate = RATE / 2
    window, hop = round(WINDOW_S * rate), round(HOP_S * rate)
    lag_min, lag_max = int(rate / HIGHEST_HZ), int(rate / LOWEST_HZ) + 1
    y = np.concatenate([y, np.zeros(window + lag_max + 2)])
    starts = range(0, len(y) - window - lag_max - 2, hop)
    levels = np.array([np.sqrt(np.mean(y[s:s + window] ** 2)) for s in starts])
    floor = levels.max() * 10 ** (QUIET_DB / 20)
    track = np.full(len(levels), np.nan)
    for k, start in enumerate(starts):
        period = frame_period(y, start, window, lag_min, lag_max) if levels[k] >= floor else None
        if period:
            track[k] = 12 * np.log2(rate / period / 100.0)
    return track


def frame_time(k):
    return k * HOP_S + WINDOW_S / 2


def loud_level(x):
    """RMS of the 20 ms blocks within 15 dB of the loudest."""
    size = round(0.020 * RATE)
    blocks = np.sqrt(np.mean(x[:len(x) // size * size].reshape(-1, size) ** 2, axis=1))
    top = blocks[blocks >= blocks.max() * 10 ** (-15 / 20)]
    return np.sqrt(np.mean(top ** 2))


def quiet_runs(x):
    """Near-silent stretches as (start, end) in seconds, by 2 ms frames."""
    size = round(0.002 * RATE)
    levels = np.sqrt(np.mean(x[:len(x) // size * size].reshape(-1, size) ** 2, axis=1))
    quiet = levels < loud_level(x) * 10 ** (SILENCE_DB / 20)
    runs, start = [], None
    for i, q in enumerate(np.append(quiet, False)):
        if q and start is None:
            start = i
        elif not q and start is not None:
            runs.append((start * 0.002, i * 0.002))
            start = None
    return runs


def silence_at(runs, t):
    """Length in ms of the near-silence that reaches the join at t."""
    near = [e - s for s, e in runs if s <= t + SILENCE_REACH_S and e >= t - SILENCE_REACH_S]
    return max(near, default=0.0) * 1000


def step_at(track, t):
    """Semitones from the last voiced frame before t to the first after,
    each frame wholly on its side (one across t would mix both words)."""
    times = frame_time(np.arange(len(track)))
    voiced = ~np.isnan(track)
    before = np.nonzero((times <= t - WINDOW_S / 2) & (times >= t - STEP_REACH_S) & voiced)[0]
    after = np.nonzero((times >= t + WINDOW_S / 2) & (times <= t + STEP_REACH_S) & voiced)[0]
    if not len(before) or not len(after):
        return None
    return track[after[0]] - track[before[-1]]


def is_vowel(phoneme):
    return phoneme in ("a", "i", "u", "e", "o", "I", "U", "N")


class Overlay:
    """Maps times of the joined fragments onto the sentence, word by word."""

    def __init__(self, lengths, words, sentence):
        self.joined = np.concatenate([[0], np.cumsum(lengths)])
        starts = [w.phonemes[0].start_s for w in words]
        # The first fragment starts where the voice is first heard, not with
        # the silence that a voiced stop opening the sentence begins with.
        heard = np.nonzero(np.abs(sentence) > np.abs(sentence).max() * 10 ** (-36 / 20))[0][0]
        starts[0] = max(starts[0], heard / RATE - 0.005)
        self.sentence = np.array(starts + [words[-1].phonemes[-1].end_s])

    def to_sentence(self, t):
        return np.interp(t, self.joined, self.sentence)

    def to_joined(self, s):
        return np.interp(s, self.sentence, self.joined)


def mean_pitch(track, start, end):
    times = frame_time(np.arange(len(track)))
    inside = track[(times >= start) & (times < end) & ~np.isnan(track)]
    return float(np.median(inside)) if len(inside) else None


def measure(fragments, sentence, words, names):
    """Figures of one phrase: correlation, per-join steps and silences
    beyond the sentence's own, and each accent-1 hour word's first mora."""
    lengths = [len(f) / RATE for f in fragments]
    overlay = Overlay(lengths, words, sentence)
    joined = np.concatenate(fragments)
    ours, theirs = pitch_track(joined), pitch_track(sentence)
    at = np.clip(np.round((overlay.to_sentence(frame_time(np.arange(len(ours))))
                           - WINDOW_S / 2) / HOP_S).astype(int), 0, len(theirs) - 1)
    aligned = theirs[at]
    both = ~np.isnan(ours) & ~np.isnan(aligned)
    correlation = float(np.corrcoef(ours[both], aligned[both])[0, 1]) if both.sum() > 2 else 0.0

    our_runs, their_runs = quiet_runs(joined), quiet_runs(sentence)
    joins = []
    for i in range(1, len(fragments)):
        t, s = overlay.joined[i], overlay.sentence[i]
        step, own = step_at(ours, t), step_at(theirs, s)
        joins.append({
            "between": (names[i - 1], names[i]),
            "step": None if step is None else abs(step - (own or 0.0)),
            "silence": silence_at(our_runs, t) - silence_at(their_runs, s),
        })

    first_morae = {}
    for i, name in enumerate(names):
        if name not in ACCENT_ONE_HOURS:
            continue
        phonemes = words[i].phonemes
        end = next(k for k, p in enumerate(phonemes) if is_vowel(p.name))
        start_s, end_s = phonemes[0].start_s, phonemes[end].end_s
        mine = mean_pitch(ours, overlay.to_joined(start_s), overlay.to_joined(end_s))
        own = mean_pitch(theirs, start_s, end_s)
        if mine is not None and own is not None:
            first_morae[name] = mine - own
    morae = sum(is_vowel(p.name) or p.name == "cl" for w in words for p in w.phonemes)
    pace = (morae / overlay.joined[-1], morae / (overlay.sentence[-1] - overlay.sentence[0]))
    return correlation, joins, first_morae, pace


def verdict(results):
    """The summary lines and the failures over all the measured phrases."""
    correlations = [r[0] for r in results]
    joins = [j for r in results for j in r[1]]
    steps = [j for j in joins if j["step"] is not None and j["step"] > STEP_ST]
    gaps = [j for j in joins if j["silence"] >= SILENCE_MS]
    first = {}
    for r in results:
        for name, delta in r[2].items():
            first[name] = min(delta, first.get(name, delta))
    median = statistics.median(correlations)
    lines = [
        f"pitch correlation with the whole sentence: median {median:.3f} "
        f"(min {min(correlations):.3f}, max {max(correlations):.3f}) over {len(results)} phrases",
        f"pitch steps over {STEP_ST:g} st beyond the sentence's: {len(steps)} of {len(joins)} joins",
        f"near-silence of {SILENCE_MS:g} ms or more beyond the sentence's: {len(gaps)} of {len(joins)} joins",
        "first mora of the accent-1 hour words against the sentence (st, lowest): "
        + ", ".join(f"{n} {d:+.1f}" for n, d in sorted(first.items())),
        "pace in morae a second, median: joined {:.2f}, the sentence whole {:.2f}".format(
            statistics.median(r[3][0] for r in results), statistics.median(r[3][1] for r in results)),
    ]
    failures = []
    if median < LEAST_MEDIAN_CORRELATION:
        failures.append(f"median pitch correlation {median:.3f} < {LEAST_MEDIAN_CORRELATION}")
    if len(steps) > MOST_STEP_SHARE * len(joins):
        failures.append(f"{len(steps)} of {len(joins)} joins step in pitch: "
                        + ", ".join("+".join(j["between"]) for j in steps[:8]))
    if len(gaps) > MOST_SILENCE_SHARE * len(joins):
        failures.append(f"{len(gaps)} of {len(joins)} joins fall silent: "
                        + ", ".join("+".join(j["between"]) for j in gaps[:8]))
    low = {n: d for n, d in first.items() if d < LOWEST_FIRST_MORA_ST}
    if low:
        failures.append("hour words starting low: "
                        + ", ".join(f"{n} {d:+.1f} st" for n, d in low.items()))
    if set(first) != set(ACCENT_ONE_HOURS):
        failures.append(f"first mora not measured for {sorted(set(ACCENT_ONE_HOURS) - set(first))}")
    return lines, failures


def sentence_of(names, dictionary, work):
    text = "".join(WORDS[n] for n in names)
    sentence, words = spoken_sentence(text, dictionary, work)
    said = [w.surface for w in words]
    if said != [WORDS[n] for n in names]:
        raise SystemExit(f"{text}: spoken as the words {' + '.join(said)}")
    return sentence, words


def check(wave_dir):
    results = []
    with tempfile.TemporaryDirectory() as work:
        dictionary = speech.compile_dictionary(speech.DICTIONARY, work)
        for hour, minute, ending in PHRASES:
            names = phrase_names(hour, minute, ending)
            sentence, words = sentence_of(names, dictionary, work)
            fragments = [read_fragment(os.path.join(wave_dir, n + ".wav")) for n in names]
            results.append(measure(fragments, sentence, words, names))
    return verdict(results)


def cut_at_words(sentence, words):
    """The sentence itself cut at its word boundaries: the ideal fragments."""
    bounds = [round(w.phonemes[0].start_s * RATE) for w in words]
    bounds.append(round(words[-1].phonemes[-1].end_s * RATE))
    return [sentence[a:b] for a, b in zip(bounds, bounds[1:])]


def self_test():
    """The sentence cut at its own words passes; spoilt copies must not."""
    failures = []
    with tempfile.TemporaryDirectory() as work:
        dictionary = speech.compile_dictionary(speech.DICTIONARY, work)
        names = phrase_names(16, 47, "です")  # 午後 四時 四十 七分 です
        sentence, words = sentence_of(names, dictionary, work)
        ideal = cut_at_words(sentence, words)
        # The hour spoken at the start of a sentence of its own: it starts low.
        alone, alone_words = sentence_of(names[1:2] + ["wclk_desu"], dictionary, work)
        hour_alone = cut_at_words(alone, alone_words)[0]
        gap = np.zeros(round(0.015 * RATE))
        # Played a third faster: the units word a good 4 semitones higher.
        units = ideal[3]
        raised = np.interp(np.arange(0, len(units), 4 / 3), np.arange(len(units)), units)
        cases = {
            "the sentence cut at its words": (ideal, None),
            "15 ms of silence at every join": (
                [ideal[0]] + [np.concatenate([gap, f]) for f in ideal[1:]], "fall silent"),
            "the units word 4 semitones up": (ideal[:3] + [raised] + ideal[4:], "step in pitch"),
            "the hour cut from a sentence of its own": (
                ideal[:1] + [hour_alone] + ideal[2:], "starting low"),
        }
        for label, (fragments, expected) in cases.items():
            result = measure(fragments, sentence, words, names)
            _, found = verdict([result])
            # One phrase cannot hold every hour word: only its own counts.
            found = [f for f in found if "not measured" not in f]
            failures += case_failures(label, found, expected)
    return failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        failures = self_test()
        if not failures:
            print("joins: every spoilt phrase caught")
    elif len(sys.argv) == 2:
        lines, failures = check(sys.argv[1])
        print("\n".join(lines))
    else:
        raise SystemExit(__doc__)
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
