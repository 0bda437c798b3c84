#!/bin/sh
# Measures sound through a PulseAudio null sink: starts a private server
# (as root too) in a temporary directory, makes the pulse ALSA plugin the
# default device and the sink's monitor the "monitor" device, then runs
# pulse_phrase and sound_bench against it.
# Usage: bench/sound/pulse_bench.sh BUILD_DIR
# Needs: pulseaudio, libasound2-plugins.
set -eu
build=$(cd "${1:?usage: pulse_bench.sh BUILD_DIR}" && pwd)
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
modules=$(dirname "$(find /usr/lib -name module-null-sink.so -path '*pulse*' | head -n 1)")

cat > "$dir/default.pa" <<PA
load-module module-null-sink sink_name=bench rate=22050 channels=1
set-default-sink bench
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
PA
cat > "$dir/asound.conf" <<ALSA
pcm.!default { type pulse }
pcm.monitor { type pulse; device "bench.monitor" }
ALSA

HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 \
    -p "$modules" --log-target=file:"$dir/pulse.log" &
pid=$!
export PULSE_SERVER="unix:$dir/native" ALSA_CONFIG_PATH="$dir/asound.conf"
for _ in 1 2 3 4 5 6 7 8 9 10; do pactl info >/dev/null 2>&1 && break; sleep 0.5; done

"$build/pulse_phrase" 3
"$build/sound_bench" --benchmark_filter=BM_PhraseBackToBack
