#!/usr/bin/env python3
"""Checks with Open JTalk that every fragment is read as its table says.

Each fragment's carrier is spoken with the clock's dictionary and its
phonemes and accent taken from the trace, as the generator does before it
writes anything. Then copies of the dictionary spoilt one entry at a time
must each be refused for the fragment they spoil.

    check_readings.py
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "wave"))
import speech  # noqa: E402

BY_NAME = {f.name: f for f in speech.FRAGMENTS}

# label: the entry as it stands, what it is spoilt to, the fragment that must
# be refused, and what the refusal must say.
SPOILT = {
    "二分 read as にぶん": (
        "二分,0,0,100,名詞,一般,*,*,*,*,二分,ニフン,ニフン,",
        "二分,0,0,100,名詞,一般,*,*,*,*,二分,ニブン,ニブン,",
        "wclk02m", "says 'n i b u N'"),
    "三時 accented on its second mora": (
        "サンジ,サンジ,1/3,", "サンジ,サンジ,2/3,", "wclk03h", "accent 2, expected 1"),
    # Flat before です, the kernel falls on デ.
    "七分 flat": ("ナナフン,ナナフン,2/4,", "ナナフン,ナナフン,0/4,",
                 "wclk07m", "accent 5, expected 2"),
    "十一時 missing, so it splits": (
        "十一時,0,0,100,", "十一時X,0,0,100,", "wclk11h", "came out as the words 午前 + 十 + 一時"),
    "九時 not in the dictionary at all": (
        "九時,0,0,100,", "九時X,0,0,100,", "wclk09h", "came out as the words 午前 + 九時二十五分です"),
    "五分 joining the tens before it": (
        "ゴフン,1/3,C3,0", "ゴフン,1/3,C3,", "wclk40", "五分 joins its accent phrase"),
    "です in a phrase of its own": (
        "特殊・デス,基本形,です,デス,デス’,1/2,名詞%F2@1/動詞%F1/形容詞%F2@0,1",
        "特殊・デス,基本形,です,デス,デス’,1/2,名詞%F2@1/動詞%F1/形容詞%F2@0,0",
        "wclk_desu", "starts an accent phrase of its own"),
}


def spoilt_dictionary(work, entry, spoilt):
    source = os.path.join(work, "spoilt-source")
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(speech.DICTIONARY, source)
    words = os.path.join(source, "words.csv")
    with open(words, encoding="utf-8") as f:
        text = f.read()
    if text.count(entry) != 1:
        raise SystemExit(f"the dictionary does not hold {entry!r} once")
    with open(words, "w", encoding="utf-8") as f:
        f.write(text.replace(entry, spoilt))
    return speech.compile_dictionary(source, work)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        dictionary = speech.compile_dictionary(speech.DICTIONARY, work)
        said, refusals = speech.speak_all(dictionary, work)
        failures += refusals
        if len(said) + len(refusals) != 37:
            failures.append(f"{len(said) + len(refusals)} fragments checked, not 37")
        for label, (entry, spoilt, name, expected) in SPOILT.items():
            _, refused = speech.speak_all(spoilt_dictionary(work, entry, spoilt),
                                          work, [BY_NAME[name]])
            if not any(expected in r for r in refused):
                failures.append(f"{label}: expected {name} refused with "
                                f"{expected!r}, got {refused}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"readings: {len(said)} fragments as expected, "
          f"{len(SPOILT)} spoilt entries refused")


if __name__ == "__main__":
    main()
