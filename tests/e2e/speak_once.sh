#!/bin/sh
# `nozos -X` speaks 13:47 into a WAV file, sample for sample the recordings,
# leaves nozos.ini as start-up wrote it and ends with 0.
set -eu
nozos=$1; src=$2
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
status=0
NOZOS_DISPLAY=none NOZOS_FAKE_TIME="2026-12-20 13:47:00" NOZOS_AUDIO="file:$dir/out.wav" \
    NOZOS_SOUND_LOG="$dir/sound.log" XDG_RUNTIME_DIR="$dir/run" ./nozos -X || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
python3 "$src/tests/e2e/phrase.py" out.wav "$src/res/wave" WPRETIME WCLKPM WCLK01H WCLK40 WCLK07M WCLK_DESU
grep -q "^IntervalTime=30" nozos.ini || { echo "nozos.ini not written"; exit 1; }
[ "$(wc -l < sound.log)" -eq 6 ] || { echo "sound log:"; cat sound.log; exit 1; }
awk '{ if ($2 != 6) { print "flags " $2 " in: " $0; exit 1 } }' sound.log
echo "speak_once: ok"
