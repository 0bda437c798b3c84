#!/usr/bin/env python3
"""Synthesises the clock's spoken fragments with Open JTalk and sox.

Each fragment is spoken inside a short carrier phrase, so that it has the
tune it has in the clock's phrases, and cut out of it at the phoneme
boundaries of Open JTalk's trace. Before anything is written, the trace
must show every fragment with its phonemes and its word accent as the
table below gives them. The fragments are then brought to one common
loudness and stored as 8-bit mono PCM at 22050 Hz.

    speech.py --out DIR --work DIR      check the readings, write the fragments
    speech.py --check --work DIR        check the readings only
"""

import argparse
import array
import math
import os
import re
import shutil
import subprocess
import sys
import wave
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
VOICE = os.path.join(HERE, "voice", "mei_normal.htsvoice")
DICTIONARY = os.path.join(HERE, "dictionary")
RATE = 22050

# A little slower than the voice's own speed (about 7.9 morae a second, as
# a careful announcement is read), its own all-pass and pitch settings; the
# engine's output 6 dB down so that no word clips before the level is set.
OPEN_JTALK_OPTIONS = ["-r", "0.85", "-g", "-6"]

JOINS = "joins"  # an ending: it joins the accent phrase before it
ENDINGS = ("です", "よ")


@dataclass(frozen=True)
class Fragment:
    name: str
    carrier: tuple    # the words spoken, the fragment's among them
    index: int        # which of them the fragment is
    phonemes: str     # as Open JTalk's labels spell them
    accent: object    # kernel position in morae (0 flat), or JOINS

    @property
    def word(self):
        return self.carrier[self.index]


def said_in(name, carrier, index, phonemes, accent):
    return Fragment(name, tuple(carrier), index, phonemes, accent)


# Each word is spoken where the clock plays it, between the neighbours it
# has there, so that its pitch, its length and both its ends are those of
# a word inside the time rather than at the start of a sentence: 午前/午後
# before an hour that starts voiced; an hour before the flat tens that
# follow it in most minutes (before 九分 instead, the hours accented on
# their first mora came out lower and stepped more against the tens); the
# tens before units that start voiced, as most do; the units after a tens
# word, the round minutes after an hour, the endings after a minute count.
def ampm(name, word, phonemes):
    return said_in(name, (word, "四時", "九分", "です"), 0, phonemes, 1)


def hour(name, word, phonemes, accent):
    return said_in(name, ("午前", word, "二十", "五分", "です"), 1, phonemes, accent)


def tens(name, word, phonemes):
    return said_in(name, ("午前", "九時", word, "五分", "です"), 2, phonemes, 0)


def units(name, word, phonemes, accent):
    return said_in(name, ("午前", "九時", "二十", word, "です"), 3, phonemes, accent)


def round_minutes(name, word, phonemes, accent):
    return said_in(name, ("午前", "九時", word, "です"), 2, phonemes, accent)


def ending(name, word, phonemes):
    return said_in(name, ("午前", "九時", "二十", "九分", word), 4, phonemes, JOINS)


FRAGMENTS = [
    ampm("wclkam", "午前", "g o z e N"),
    ampm("wclkpm", "午後", "g o g o"),
    hour("wclk00h", "零時", "r e e j i", 1),
    hour("wclk01h", "一時", "i ch i j i", 2),
    hour("wclk02h", "二時", "n i j i", 1),
    hour("wclk03h", "三時", "s a N j i", 1),
    hour("wclk04h", "四時", "y o j i", 1),
    hour("wclk05h", "五時", "g o j i", 1),
    hour("wclk06h", "六時", "r o k u j i", 2),
    hour("wclk07h", "七時", "sh I ch i j i", 2),
    hour("wclk08h", "八時", "h a ch i j i", 2),
    hour("wclk09h", "九時", "k u j i", 1),
    hour("wclk10h", "十時", "j u u j i", 1),
    hour("wclk11h", "十一時", "j u u i ch i j i", 4),
    hour("wclk12h", "十二時", "j u u n i j i", 3),
    units("wclk00m", "零分", "r e e f u N", 1),
    units("wclk01m", "一分", "i cl p u N", 1),
    units("wclk02m", "二分", "n i f u N", 1),
    units("wclk03m", "三分", "s a N p u N", 1),
    units("wclk04m", "四分", "y o N p u N", 1),
    units("wclk05m", "五分", "g o f u N", 1),
    units("wclk06m", "六分", "r o cl p u N", 1),
    units("wclk07m", "七分", "n a n a f u N", 2),
    units("wclk08m", "八分", "h a cl p u N", 1),
    units("wclk09m", "九分", "ky u u f u N", 1),
    tens("wclk10", "十", "j u u"),
    tens("wclk20", "二十", "n i j u u"),
    tens("wclk30", "三十", "s a N j u u"),
    tens("wclk40", "四十", "y o N j u u"),
    tens("wclk50", "五十", "g o j u u"),
    round_minutes("wclk10m", "十分", "j u cl p u N", 1),
    round_minutes("wclk20m", "二十分", "n i j u cl p u N", 2),
    round_minutes("wclk30m", "三十分", "s a N j u cl p u N", 3),
    round_minutes("wclk40m", "四十分", "y o N j u cl p u N", 3),
    round_minutes("wclk50m", "五十分", "g o j u cl p u N", 2),
    ending("wclk_desu", "です", "d e s U"),
    ending("wclk_yo", "よ", "y o"),
]

# A word is cut where the trace puts its first phoneme and the next word's,
# each moved to the nearest zero crossing within reach, so that a stop's
# closure and a voiced onset stay whole; a short fade at each cut keeps the
# sample steps of a join small. The end of an ending is where the sentence
# itself fades: just after its last audible sample (anything more than 36 dB
# under the carrier's peak would be lost in 8 bits anyway).
ZERO_REACH_S = 0.0015
FADE_CUT_S = 0.002
# A minute count is cut where です begins, and the voice is already falling
# into its closure there: fading that fall out over 12 ms costs the join with
# an ending nothing, and a time said with no ending ends instead of stopping.
FADE_BEFORE_ENDING_S = 0.012
EDGE_THRESHOLD_DB = -36.0
LEAD_KEEP_S = 0.005   # keeps the onset of a voiced consonant whole
TAIL_KEEP_S = 0.010
FADE_OUT_S = 0.008
# The loud frames' level of every fragment: the level the voice has always
# had beside the signals, so that their balance stays.
SPEECH_LEVEL_DB = -16.5
PEAK_LIMIT_DB = -1.0
ACTIVE_FRAME_S = 0.020
ACTIVE_SPAN_DB = 15.0

TRACE_UNIT_S = 1e-7   # the trace gives times in 100 ns


class Refused(Exception):
    pass


@dataclass
class Phoneme:
    name: str
    start_s: float
    end_s: float


@dataclass
class Word:
    surface: str
    phonemes: list
    starts_phrase: bool
    phrase_accent: int

    def spelling(self):
        return " ".join(p.name for p in self.phonemes)


def run(args, **kw):
    try:
        return subprocess.run(args, check=True, capture_output=True, **kw)
    except FileNotFoundError:
        raise SystemExit(f"speech: {args[0]} is missing "
                         "(apt-get install open-jtalk mecab-utils sox)") from None


def sox(*args):
    # -R seeds sox's random numbers (dither) the same on every run.
    run(["sox", "-R", *args])


def mecab_dict_index():
    # Debian's mecab-utils installs it beside the library, not on the PATH.
    found = shutil.which("mecab-dict-index")
    if found:
        return found
    if os.access("/usr/lib/mecab/mecab-dict-index", os.X_OK):
        return "/usr/lib/mecab/mecab-dict-index"
    raise SystemExit("speech: mecab-dict-index is missing (apt-get install mecab-utils)")


def compile_dictionary(source, work):
    """The clock's words as a MeCab dictionary for Open JTalk's -x."""
    staged = os.path.join(work, "dictionary-source")
    compiled = os.path.join(work, "dictionary")
    shutil.rmtree(staged, ignore_errors=True)
    shutil.copytree(source, staged)
    os.makedirs(compiled, exist_ok=True)
    run([mecab_dict_index(), "-d", staged, "-o", compiled,
         "-f", "utf-8", "-t", "utf-8"])
    return compiled


def speak(text, dictionary, stem):
    """Speaks TEXT at the voice's own rate; gives the wave's path and the trace."""
    text_file, wav, trace = stem + ".txt", stem + ".48k.wav", stem + ".trace"
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    try:
        run(["open_jtalk", "-x", dictionary, "-m", VOICE, *OPEN_JTALK_OPTIONS,
             "-ow", wav, "-ot", trace, text_file], text=True)
    except subprocess.CalledProcessError as e:
        raise Refused(f"open_jtalk cannot say {text}: {e.stderr.strip()}") from None
    with open(trace, encoding="utf-8") as f:
        return wav, f.read()


def section(trace, title):
    lines = trace.split("[" + title + "]\n", 1)
    if len(lines) < 2:
        raise Refused(f"the trace has no [{title}]")
    return lines[1].split("\n\n", 1)[0].strip("\n").split("\n")


# A label's mora place (A:position+from start+from end) and its accent
# phrase (F:morae_accent#...).
LABEL = re.compile(r"/A:([^/]*)/.*/F:([^_]+)_([^#]+)#")


def parse_trace(trace):
    """The words of the utterance with their phonemes and accent phrases.

    The text analysis gives the words and their morae; the labels give the
    phonemes, each with its mora's place in its accent phrase (A:) and the
    phrase's accent (F:). The morae are dealt out to the words in order.
    """
    nodes = []
    for line in section(trace, "Text analysis result"):
        fields = line.split(",")
        if len(fields) < 13 or "/" not in fields[10]:
            raise Refused(f"unexpected word in the trace: {line}")
        nodes.append((fields[0], int(fields[10].split("/")[1])))

    morae, key = [], None
    for line in section(trace, "Output label"):
        start, end, label = line.split(" ", 2)
        phoneme = Phoneme(label.split("-", 1)[1].split("+", 1)[0],
                          int(start) * TRACE_UNIT_S, int(end) * TRACE_UNIT_S)
        if phoneme.name in ("sil", "pau"):
            key = None
            continue
        m = LABEL.search(label)
        if not m:
            raise Refused(f"unreadable label: {label}")
        position = m.group(1)
        if position != key:
            # The labels write a flat phrase's accent as its length in morae.
            length, accent = int(m.group(2)), int(m.group(3))
            morae.append({"phonemes": [], "first": position.split("+")[1] == "1",
                          "accent": 0 if accent == length else accent})
            key = position
        morae[-1]["phonemes"].append(phoneme)

    if sum(n for _, n in nodes) != len(morae):
        raise Refused(f"{len(morae)} morae spoken, the words have "
                      f"{sum(n for _, n in nodes)}")
    words, taken = [], 0
    for surface, count in nodes:
        own = morae[taken:taken + count]
        taken += count
        words.append(Word(surface, [p for m in own for p in m["phonemes"]],
                          bool(own) and own[0]["first"],
                          own[0]["accent"] if own else 0))
    return words


def reading_problems(fragment, words):
    """What differs between the trace and the table; nothing when all agrees."""
    said = tuple(w.surface for w in words)
    if said != fragment.carrier:
        return [f"the carrier came out as the words {' + '.join(said)}, "
                f"not {' + '.join(fragment.carrier)}"]
    word = words[fragment.index]
    problems = []
    if word.spelling() != fragment.phonemes:
        problems.append(f"says '{word.spelling()}', expected '{fragment.phonemes}'")
    if fragment.accent == JOINS:
        before = words[fragment.index - 1]
        if word.starts_phrase:
            problems.append("starts an accent phrase of its own instead of joining")
        elif word.phrase_accent != before.phrase_accent:
            problems.append(f"moves the accent of {before.surface} to "
                            f"{word.phrase_accent}")
    else:
        if not word.starts_phrase:
            problems.append("does not start its own accent phrase")
        if word.phrase_accent != fragment.accent:
            problems.append(f"accent {word.phrase_accent}, expected {fragment.accent}")
        after = words[fragment.index + 1:fragment.index + 2]
        if after and after[0].surface not in ENDINGS and not after[0].starts_phrase:
            problems.append(f"{after[0].surface} joins its accent phrase")
    return problems


def spoken(fragment, dictionary, work):
    """Speaks the fragment's carrier; gives the wave and the checked words."""
    try:
        wav, trace = speak("".join(fragment.carrier), dictionary,
                           os.path.join(work, fragment.name))
        words = parse_trace(trace)
        problems = reading_problems(fragment, words)
    except Refused as e:
        problems = [str(e)]
    if problems:
        raise Refused(f"{fragment.name} ({fragment.word}): " + "; ".join(problems))
    return wav, words


def read_samples(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: expected 16-bit mono")
        data = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return data, w.getframerate()


def write_samples(path, samples, rate):
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def audible(samples, first, last):
    """Indices in [first, last) of the samples loud enough to count as sound."""
    peak = max(abs(s) for s in samples)
    level = peak * 10 ** (EDGE_THRESHOLD_DB / 20)
    return [i for i in range(first, last) if abs(samples[i]) > level]


def zero_crossing(samples, at, reach):
    """The sample boundary nearest AT where the wave crosses zero, or AT."""
    for distance in range(reach + 1):
        for i in (at - distance, at + distance):
            if 0 < i < len(samples) and (samples[i - 1] < 0) != (samples[i] < 0):
                return i
    return at


def faded(samples, fade_in, fade_out):
    """A copy with raised-cosine fades of the given lengths in samples."""
    out = list(samples)
    for i in range(min(fade_in, len(out))):
        out[i] = round(out[i] * (1 - math.cos(math.pi * i / fade_in)) / 2)
    for i in range(min(fade_out, len(out))):
        j = len(out) - 1 - i
        out[j] = round(out[j] * (1 - math.cos(math.pi * i / fade_out)) / 2)
    return out


def cut(fragment, words, samples, rate):
    """The fragment's part of its carrier, faded at both ends.

    A word runs from its first phoneme to the next word's first phoneme; an
    ending, last in its carrier, to just after its last audible sample.
    """
    reach = round(ZERO_REACH_S * rate)
    at = lambda seconds: zero_crossing(samples, min(len(samples), round(seconds * rate)), reach)
    first = at(words[fragment.index].phonemes[0].start_s)
    if fragment.index == 0:
        # Nothing is said before it: the silence the voice starts with goes.
        first = max(first, audible(samples, first, len(samples))[0] - round(LEAD_KEEP_S * rate))
    if fragment.accent == JOINS:
        heard = audible(samples, first, len(samples))
        last = min(len(samples), heard[-1] + 1 + round(TAIL_KEEP_S * rate))
        fade_out = FADE_OUT_S
    else:
        last = at(words[fragment.index + 1].phonemes[0].start_s)
        fade_out = FADE_BEFORE_ENDING_S if words[fragment.index + 1].surface in ENDINGS else FADE_CUT_S
    return faded(samples[first:last], round(FADE_CUT_S * rate), round(fade_out * rate))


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


def synthesise(fragment, wav, words, work):
    """The checked fragment cut from its carrier, as 16-bit samples at RATE."""
    clean = os.path.join(work, fragment.name + ".clean.wav")
    # Rumble and offset out, and the rate made final, before the cut, so that
    # no filter rings at the cut ends. Only the last step is dithered (-D).
    sox("-D", wav, "-b", "16", clean, "highpass", "80", "rate", "-v", str(RATE))
    samples, rate = read_samples(clean)
    return cut(fragment, words, samples, rate)


def common_level(levels):
    """The one level every fragment gets, if the spikiest one allows it."""
    limit = 32768 * 10 ** (PEAK_LIMIT_DB / 20)
    highest = min(limit * active / peak for active, peak in levels.values())
    target = 32768 * 10 ** (SPEECH_LEVEL_DB / 20)
    if target > highest:
        raise SystemExit(f"speech: a fragment would peak over {PEAK_LIMIT_DB} dBFS "
                         f"at {SPEECH_LEVEL_DB} dBFS; at most "
                         f"{20 * math.log10(highest / 32768):.1f} dBFS fits")
    return target


def write_final(samples, gain_db, work, out):
    trimmed = os.path.join(work, os.path.basename(out) + ".cut.wav")
    write_samples(trimmed, samples, RATE)
    sox(trimmed, "-b", "8", "-e", "unsigned-integer", out,
        "gain", f"{gain_db:.4f}", "dither")


def speak_all(dictionary, work, fragments=FRAGMENTS):
    """Each fragment's carrier spoken and checked: the spoken ones by name,
    and the refusals of the others."""
    said, refusals = {}, []
    for fragment in fragments:
        try:
            said[fragment.name] = spoken(fragment, dictionary, work)
        except Refused as e:
            refusals.append(str(e))
    return said, refusals


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", help="directory for the .wav files")
    parser.add_argument("--check", action="store_true",
                        help="check the readings only, write nothing")
    parser.add_argument("--work", required=True, help="scratch directory")
    args = parser.parse_args()
    if not args.check and not args.out:
        parser.error("--out or --check is needed")

    dictionary = compile_dictionary(DICTIONARY, args.work)
    said, refusals = speak_all(dictionary, args.work)
    if refusals:
        raise SystemExit("wrong readings:\n  " + "\n  ".join(refusals))
    if args.check:
        print(f"speech: all {len(FRAGMENTS)} readings as expected")
        return
    cuts = {f.name: synthesise(f, *said[f.name], args.work) for f in FRAGMENTS}
    levels = {name: active_level_and_peak(s, RATE) for name, s in cuts.items()}
    target = common_level(levels)
    for name, samples in cuts.items():
        active, _ = levels[name]
        write_final(samples, 20 * math.log10(target / active), args.work,
                    os.path.join(args.out, name + ".wav"))
    print(f"speech: {len(FRAGMENTS)} fragments at "
          f"{20 * math.log10(target / 32768):.1f} dBFS active level")


if __name__ == "__main__":
    main()
