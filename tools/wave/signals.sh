#!/usr/bin/env bash
# Synthesises the clock's signals with sox: the chime before the spoken time,
# the wall-clock stroke, the two-tone chime and the beeps.
#   signals.sh OUT_DIR WORK_DIR
set -euo pipefail

out=$1
work=$2

# Working files are 32-bit float so that mixing never clips before the end.
float=(-c 1 -e floating-point -b 32)

calc() { awk "BEGIN { print $* }"; }

# Seeded random numbers (noise, dither) so that every run gives the same bytes.
sox() { command sox -R "$@"; }

# tone RATE FILE FREQ LEVEL_DB DELAY_S DECAY_S LENGTH_S
# One partial struck at DELAY_S: a 3 ms attack, then an exponential decay of
# 100 dB over DECAY_S (sox's logarithmic fade falls by equal dB per second),
# cut at LENGTH_S from the start of the signal.
tone() {
    local rate=$1 file=$2 freq=$3 level=$4 delay=$5 decay=$6 length=$7
    local padding=("$delay")
    local short_by
    short_by=$(calc "$length - $delay - $decay")
    if awk "BEGIN { exit !($short_by > 0) }"; then padding+=("$short_by"); fi
    sox -n -r "$rate" "${float[@]}" "$file" \
        synth "$decay" sine "$freq" fade l 0.003 "$decay" "$decay" \
        gain "$level" pad "${padding[@]}" trim 0 "$length"
}

# finish RATE OUT PEAK_DB TAIL_S FILE...
# Mixes the partials, fades the last TAIL_S out so a sound played again right
# after itself does not click, and stores 8-bit mono PCM.
finish() {
    local rate=$1 file=$2 peak=$3 tail=$4
    shift 4
    local mixed
    mixed="$work/$(basename "$file" .wav).mix.wav"
    if (($# > 1)); then
        sox -m "$@" "${float[@]}" "$mixed"
    else
        sox "$1" "${float[@]}" "$mixed"
    fi
    local ending=()
    if [[ $tail != 0 ]]; then ending=(fade h 0 -0 "$tail"); fi
    sox "$mixed" -r "$rate" -b 8 -e unsigned-integer -c 1 "$file" \
        "${ending[@]}" gain -n "$peak" dither
}

# Each signal's peak puts it at the voice's loudness (BS.1770, measured and
# checked by tests/recordings/check_recordings.py), so that a volume set for
# the voice suits them too: the pre-chime 1 LU under the voice so that the
# time itself stands out, the others level with it (the wall clock as near
# as its peak allows).

# WPRETIME: three soft ascending notes (E5, G5, C6), "pon pon pon", each with
# a faint fourth partial for a mallet-on-metal colour.
pretime() {
    local rate=22050 length=1.5 parts=() i
    local notes=(659.26 783.99 1046.50) starts=(0 0.30 0.60)
    for i in 0 1 2; do
        local f=${notes[$i]} at=${starts[$i]}
        tone $rate "$work/pre$i.a.wav" "$f" 0 "$at" 2.6 $length
        tone $rate "$work/pre$i.b.wav" "$(calc "$f * 4")" -22 "$at" 0.5 $length
        parts+=("$work/pre$i.a.wav" "$work/pre$i.b.wav")
    done
    finish $rate "$out/wpretime.wav" -7.4 0.35 "${parts[@]}"
}

# WALLCLOCK: a coiled gong struck once. A rod's partials lie at 1, 2.76, 5.40
# and 8.93 times the lowest; the higher die away sooner. Two close lowest
# partials beat slowly, as a real gong wavers. A short noise tick is the hammer.
wallclock() {
    local rate=11025 length=1.2 f=233
    tone $rate "$work/wc1.wav" $f 0 0 5.0 $length
    tone $rate "$work/wc1b.wav" 235.2 -6 0 4.0 $length
    tone $rate "$work/wc2.wav" "$(calc "$f * 2.76")" -5 0 2.2 $length
    tone $rate "$work/wc3.wav" "$(calc "$f * 5.40")" -11 0 1.0 $length
    tone $rate "$work/wc4.wav" "$(calc "$f * 8.93")" -17 0 0.45 $length
    sox -n -r $rate "${float[@]}" "$work/wc_hit.wav" \
        synth 0.012 pinknoise fade l 0 0.012 0.012 bandpass 2500 1.2q gain -14
    finish $rate "$out/wallclock.wav" -0.5 0.30 "$work"/wc1.wav "$work"/wc1b.wav \
        "$work"/wc2.wav "$work"/wc3.wav "$work"/wc4.wav "$work"/wc_hit.wav
}

# chime_note RATE LENGTH_S FREQ DELAY_S DECAY_S TAG
# One struck chime bar: harmonic partials at 1, 2 and 3 times, the higher
# shorter, plus a brief inharmonic glint at 4.2 times for the strike. Adds its
# files to the caller's parts.
chime_note() {
    local rate=$1 length=$2 f=$3 at=$4 decay=$5 tag=$6
    tone "$rate" "$work/kk$tag.1.wav" "$f" 0 "$at" "$decay" "$length"
    tone "$rate" "$work/kk$tag.2.wav" "$(calc "$f * 2")" -10 "$at" "$(calc "$decay * 0.6")" "$length"
    tone "$rate" "$work/kk$tag.3.wav" "$(calc "$f * 3")" -19 "$at" "$(calc "$decay * 0.35")" "$length"
    tone "$rate" "$work/kk$tag.4.wav" "$(calc "$f * 4.2")" -20 "$at" 0.15 "$length"
    parts+=("$work"/kk"$tag".{1,2,3,4}.wav)
}

# WKINKON: "kin" on B5, then "kon" a major third lower on G5, like a hall
# chime; the lower note rings longer.
kinkon() {
    local rate=11025 length=2.4 parts=()
    chime_note $rate $length 987.77 0 2.6 hi
    chime_note $rate $length 783.99 0.62 4.0 lo
    finish $rate "$out/wkinkon.wav" -4.9 0.40 "${parts[@]}"
}

# WPIPIPI: four 60 ms beeps at 2 kHz, 50 ms apart, and a longer pause at the
# end so that the run heard several times over still falls into groups. A
# steady tone where the ear is keenest sounds loud for its peak: -13.9 dBFS
# is as loud as the voice.
pipipi() {
    local rate=11025 beeps
    local beep="$work/beep.wav" gap="$work/gap.wav" pause="$work/pause.wav"
    # A touch of the octave gives the edge of a small piezo sounder.
    sox -n -r $rate "${float[@]}" "$work/beep1.wav" synth 0.060 sine 2000
    sox -n -r $rate "${float[@]}" "$work/beep2.wav" synth 0.060 sine 4000
    sox -m -v 0.85 "$work/beep1.wav" -v 0.15 "$work/beep2.wav" "${float[@]}" "$beep" \
        fade h 0.004 -0 0.006
    sox -n -r $rate "${float[@]}" "$gap" trim 0 0.050
    sox -n -r $rate "${float[@]}" "$pause" trim 0 0.110
    beeps=("$beep" "$gap" "$beep" "$gap" "$beep" "$gap" "$beep" "$pause")
    sox "${beeps[@]}" "${float[@]}" "$work/pipipi.joined.wav"
    finish $rate "$out/wpipipi.wav" -13.9 0 "$work/pipipi.joined.wav"
}

pretime
wallclock
kinkon
pipipi
