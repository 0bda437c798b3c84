#!/bin/sh
# Without any playback device the clock says so and ends with 0, creating
# no nozos.ini.
set -eu
nozos=$1
# A machine with a sound card has a playback device whatever ALSA is told.
[ -e /dev/snd/controlC0 ] && { echo "a sound card is present: skipped"; exit 77; }
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
# An ALSA configuration with no cards and no default device.
printf 'pcm.!default { type hw card 99 }\n' > asound.conf
status=0
NOZOS_DISPLAY=none NOZOS_AUDIO=alsa ALSA_CONFIG_PATH="$dir/asound.conf" XDG_RUNTIME_DIR="$dir/run" \
    ./nozos -N 2> stderr.txt || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
grep -q "ＷＡＶＥオーディオデバイスがありません" stderr.txt || { echo "no refusal on stderr:"; cat stderr.txt; exit 1; }
[ ! -e nozos.ini ] || { echo "nozos.ini was created"; exit 1; }
echo "no_wave_device: ok"
