#!/usr/bin/env python3
"""Synthesises the clock's spoken fragments with espeak-ng and sox.

Each fragment is spoken on its own, cleaned, trimmed close to its first and
last audible sample, brought to one common loudness and stored as 8-bit mono
PCM at 22050 Hz, so that any phrase built from them flows without gaps.
"""

import argparse
import array
import math
import os
import subprocess
import sys
import wave

VOICE = "ja+linda"
WORDS_PER_MINUTE = "160"
RATE = 22050

# name, what espeak-ng is given, the phonemes it must produce, the reading.
# Kana is used where espeak-ng reads it right. Phoneme input stands in where
# it would turn ん before a consonant into a nasal vowel (さんじ came out as
# "sa'u~d_z\i") and for です, whose final u must stay silent. "!" gives です
# a falling tune; plain input ends every word on a slight rise.
FRAGMENTS = [
    ("wclkam", "ごぜん", "g'ozeN\\", "ごぜん"),
    ("wclkpm", "ごご", "g'ogo", "ごご"),
    ("wclk00h", "れいじ", "r`e'id_z\\i", "れいじ"),
    ("wclk01h", "いちじ", "it_s\\'id_z\\i", "いちじ"),
    ("wclk02h", "にじ", "n'id_z\\i", "にじ"),
    ("wclk03h", "[[s'and_z\\i]]", "s'and_z\\i", "さんじ"),
    ("wclk04h", "よじ", "j'od_z\\i", "よじ"),
    ("wclk05h", "ごじ", "g'od_z\\i", "ごじ"),
    ("wclk06h", "ろくじ", "r`ok'ud_z\\i", "ろくじ"),
    ("wclk07h", "しちじ", "s\\it_s\\'id_z\\i", "しちじ"),
    ("wclk08h", "はちじ", "hat_s\\'id_z\\i", "はちじ"),
    ("wclk09h", "くじ", "k'ud_z\\i", "くじ"),
    ("wclk10h", "じゅうじ", "d_z\\u'ud_z\\i", "じゅうじ"),
    ("wclk11h", "じゅういちじ", "d_z\\,uuit_s\\'id_z\\i", "じゅういちじ"),
    ("wclk12h", "じゅうにじ", "d_z\\,uun'id_z\\i", "じゅうにじ"),
    ("wclk00m", "れいふん", "r`e'ip\\uN\\", "れいふん"),
    ("wclk01m", "いっぷん", "'ippuN\\", "いっぷん"),
    ("wclk02m", "にふん", "n'ip\\uN\\", "にふん"),
    ("wclk03m", "[[s'ampuN\\]]", "s'ampuN\\", "さんぷん"),
    ("wclk04m", "[[j'ompuN\\]]", "j'ompuN\\", "よんぷん"),
    ("wclk05m", "ごふん", "g'op\\uN\\", "ごふん"),
    ("wclk06m", "ろっぷん", "r`'oppuN\\", "ろっぷん"),
    ("wclk07m", "ななふん", "nan'ap\\uN\\", "ななふん"),
    ("wclk08m", "はっぷん", "h'appuN\\", "はっぷん"),
    ("wclk09m", "きゅうふん", "k_ju'up\\uN\\", "きゅうふん"),
    ("wclk10", "じゅう", "d_z\\'uu", "じゅう"),
    ("wclk20", "にじゅう", "nid_z\\'uu", "にじゅう"),
    ("wclk30", "[[sand_z\\'uu]]", "sand_z\\'uu", "さんじゅう"),
    ("wclk40", "[[jond_z\\'uu]]", "jond_z\\'uu", "よんじゅう"),
    ("wclk50", "ごじゅう", "god_z\\'uu", "ごじゅう"),
    ("wclk10m", "じゅっぷん", "d_z\\'uppuN\\", "じゅっぷん"),
    ("wclk20m", "にじゅっぷん", "nid_z\\'uppuN\\", "にじゅっぷん"),
    ("wclk30m", "[[sand_z\\'uppuN\\]]", "sand_z\\'uppuN\\", "さんじゅっぷん"),
    ("wclk40m", "[[jond_z\\'uppuN\\]]", "jond_z\\'uppuN\\", "よんじゅっぷん"),
    ("wclk50m", "ごじゅっぷん", "god_z\\'uppuN\\", "ごじゅっぷん"),
    ("wclk_desu", "[[d'es]]!", "d'es", "です"),
    ("wclk_yo", "よ", "j'o", "よ"),
]

# A sample within this much of the fragment's peak counts as sound; anything
# quieter would be lost in 8-bit samples anyway.
EDGE_THRESHOLD_DB = -36.0
LEAD_KEEP_S = 0.005   # keeps the onset of a voiced consonant whole
TAIL_KEEP_S = 0.010
FADE_IN_S = 0.003
FADE_OUT_S = 0.008
PEAK_LIMIT_DB = -1.0
ACTIVE_FRAME_S = 0.020
ACTIVE_SPAN_DB = 15.0


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def sox(*args):
    # -R seeds sox's random numbers (dither, noise) the same on every run.
    run(["sox", "-R", *args])


def phonemes_of(text):
    out = run(["espeak-ng", "-b", "1", "-v", VOICE, "-q", "-x", text],
              text=True).stdout
    return out.strip()


def read_samples(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: expected 16-bit mono")
        data = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return data, w.getframerate()


def audible_span(samples, rate):
    """First and last sample index to keep: the audible part plus a margin."""
    peak = max(abs(s) for s in samples)
    level = peak * 10 ** (EDGE_THRESHOLD_DB / 20)
    loud = [i for i, s in enumerate(samples) if abs(s) > level]
    first = max(0, loud[0] - int(LEAD_KEEP_S * rate))
    last = min(len(samples) - 1, loud[-1] + int(TAIL_KEEP_S * rate))
    return first, last


def active_level_and_peak(samples, rate):
    """RMS over the loud 20 ms frames, and the peak.

    Judged on the loud frames only, a word with a long s or a held closure
    is not pushed up until its vowels are louder than everybody else's.
    """
    step = int(ACTIVE_FRAME_S * rate)
    frames = [math.sqrt(sum(s * s for s in samples[i:i + step]) / step)
              for i in range(0, len(samples) - step + 1, step // 2)]
    floor = max(frames) * 10 ** (-ACTIVE_SPAN_DB / 20)
    loud = [f for f in frames if f >= floor]
    active = math.sqrt(sum(f * f for f in loud) / len(loud))
    return active, max(abs(s) for s in samples)


def synthesise(name, text, work):
    raw = os.path.join(work, name + ".raw.wav")
    clean = os.path.join(work, name + ".clean.wav")
    trimmed = os.path.join(work, name + ".trim.wav")
    run(["espeak-ng", "-b", "1", "-v", VOICE, "-s", WORDS_PER_MINUTE,
         "-w", raw, text])
    # Headroom before filtering; the level is set once all fragments are
    # known. Only the final 8-bit step is dithered (-D).
    sox("-D", raw, "-b", "16", clean,
        "highpass", "80", "lowpass", "10000", "gain", "-n", "-6")
    samples, rate = read_samples(clean)
    first, last = audible_span(samples, rate)
    sox("-D", clean, trimmed,
        "trim", f"{first}s", f"={last + 1}s",
        "fade", "h", str(FADE_IN_S), "-0", str(FADE_OUT_S))
    return trimmed


def common_level(levels):
    """The one level every fragment gets: as loud as the spikiest one allows."""
    limit = 32768 * 10 ** (PEAK_LIMIT_DB / 20)
    return min(limit * active / peak for active, peak in levels.values())


def write_final(trimmed, gain_db, out):
    sox(trimmed, "-r", str(RATE), "-b", "8", "-e", "unsigned-integer",
        "-c", "1", out,
        "gain", f"{gain_db:.4f}", "rate", "-v", str(RATE), "dither")


def check_phonemes():
    wrong = []
    for name, text, expected, reading in FRAGMENTS:
        got = phonemes_of(text)
        if got != expected:
            wrong.append(f"{name} ({reading}): espeak-ng says {got!r}, "
                         f"expected {expected!r}")
    if wrong:
        raise SystemExit("wrong readings:\n  " + "\n  ".join(wrong))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="directory for the .wav files")
    parser.add_argument("--work", required=True, help="scratch directory")
    args = parser.parse_args()

    check_phonemes()
    trimmed = {name: synthesise(name, text, args.work)
               for name, text, _, _ in FRAGMENTS}
    levels = {name: active_level_and_peak(*read_samples(path))
              for name, path in trimmed.items()}
    target = common_level(levels)
    for name, path in trimmed.items():
        active, _ = levels[name]
        write_final(path, 20 * math.log10(target / active),
                    os.path.join(args.out, name + ".wav"))
    print(f"speech: {len(FRAGMENTS)} fragments at "
          f"{20 * math.log10(target / 32768):.1f} dBFS active level")


if __name__ == "__main__":
    main()
