#!/bin/sh
# `nozos -X` through ALSA for real: the default device is a file plugin over
# the null device, so what the clock hands to ALSA lands in a file.
set -eu
nozos=$1; src=$2
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
cat > asound.conf <<CONF
pcm.!default {
    type file
    slave.pcm { type null }
    file "$dir/capture.raw"
    format "raw"
}
CONF
status=0
NOZOS_DISPLAY=none NOZOS_FAKE_TIME="2026-12-20 13:47:00" NOZOS_AUDIO=alsa ALSA_CONFIG_PATH="$dir/asound.conf" \
    XDG_RUNTIME_DIR="$dir/run" ./nozos -X || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
python3 "$src/tests/e2e/phrase.py" --raw capture.raw "$src/res/wave" WPRETIME WCLKPM WCLK01H WCLK40 WCLK07M WCLK_DESU
echo "speak_alsa: ok"
