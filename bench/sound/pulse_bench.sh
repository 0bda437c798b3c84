#!/bin/sh
# Sound through a PulseAudio null sink, each run on a freshly started
# private server (as root too) in a temporary directory: the pulse ALSA
# plugin is the default device and the sink's monitor the "monitor" device.
# Each run plays two phrases with pulse_phrase and reports, for the first
# phrase and the second beside it, the first sound after the request, the
# silence heard inside the phrase and the samples missing from it, and the
# stream's underruns.
#
# A null sink starts by rendering two seconds ahead, and when a stream
# comes it rewinds only as far as that stream's latency (10 ms: the log
# says "Requested to rewind 438 bytes"), so a first phrase is heard when
# that block has played, whatever the client does: about 770 ms when the
# request comes half a second after the server starts, 130 ms a second
# after, and the capture's clock is off until then. So each run is made
# twice: on the server as it starts ("idle sink"), and with a silent stream
# of 10 ms latency started with the server two seconds before ("sink at low
# latency"), which is how a sound card's sink behaves (it rewinds all it
# has rendered ahead). Underruns are counted twice: those the program saw
# and those the server logged, which an ALSA client is not told of.
# Those times are taken inside a process that has started its sound system
# and slept; what a user waits for is timed last: from exec of the clock's
# -X to its first sample at the server, beside aplay playing the clock's
# first recording, on the same server (a sink at low latency), in turns.
# Then BM_PhraseBackToBack measures the gaps on the paced device.
# The same is then done on PipeWire, through its PulseAudio server (the
# same ALSA plugin): a private daemon with a null sink, WirePlumber on a
# bus of its own, and a silent stream of 10 ms latency beside. There the
# sink is captured by a stream of the graph (first_sample --pipewire),
# stamped with the graph's own cycle, as its pulse server reports a
# capture's delay only to within a quantum. The phrases are played there
# too, all on the one server beside its silent stream; their gaps and
# missing samples are counted as on PulseAudio, but the times heard are
# only as good as that capture's delay, and the server's own underruns are
# not counted (it keeps no log here). Where
# PipeWire, WirePlumber or dbus-daemon is missing, or first_sample was
# built without libpipewire, that part is skipped with a message.
# Usage: bench/sound/pulse_bench.sh BUILD_DIR [RUNS [start]]   (start: the first samples alone)
# Needs: pulseaudio, pulseaudio-utils, libasound2-plugins, alsa-utils;
# for PipeWire: pipewire, pipewire-pulse, wireplumber, dbus-daemon, libpipewire-0.3-dev.
set -eu
build=$(cd "${1:?usage: pulse_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-3}
part=${3:-all}
dir=$(mktemp -d)
pid=""; pin=""
stop_server() {
    [ -n "$pin" ] && kill "$pin" 2>/dev/null && wait "$pin" 2>/dev/null || true
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    pid=""; pin=""
}
trap 'stop_server; rm -rf "$dir"' EXIT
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
# The clients' cookie and state are this run's, not the runner's.
mkdir -p -m 700 "$dir/home"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/home" PULSE_SERVER="unix:$dir/native" ALSA_CONFIG_PATH="$dir/asound.conf"

start_server() {  # $1: "pin" for a silent low-latency stream beside
    rm -rf "$dir/state" "$dir/native" "$dir/pulse.log"
    mkdir -p "$dir/state"
    HOME=$dir/state XDG_RUNTIME_DIR=$dir/state pulseaudio -n -F "$dir/default.pa" --daemonize=no \
        --exit-idle-time=-1 -p "$modules" -vvvv --log-target=file:"$dir/pulse.log" &
    pid=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if [ "${1:-}" = pin ]; then
        pacat --playback --latency-msec=10 --raw --format=s16le --rate=22050 --channels=1 /dev/zero &
        pin=$!
        sleep 2
    fi
}

# "heard A ms, silence B ms, C samples missing" for phrase $1.
phrase() {
    awk -v p="phrase $1:" '$1 " " $2 == p { printf "heard %s ms, silence %s ms, %s samples missing", $6, $13, $15 }' \
        "$dir/phrase.txt"
}

# The server runs a stream dry without telling an ALSA client (its plugin
# hides it), but logs it by the stream's name.
server_underruns() { grep -c "nderrun o[fn] 'ALSA Playback'" "$dir/pulse.log" || true; }

# Median (min, max) of the numbers in file $1, one a line.
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %.1f ms (min %.1f, max %.1f) over %d", m, v[1], v[NR], NR }'
}

# One run of two phrases, labelled $1 and $2, with the server's underruns
# where it keeps a log.
play_phrases() {
    if ! "$build/pulse_phrase" 2 > "$dir/phrase.txt"; then cat "$dir/phrase.txt"; exit 1; fi
    awk '/^phrase 1:/ { print $6 }' "$dir/phrase.txt" >> "$dir/first.txt"
    awk '/^phrase [12]:/ { print $13 }' "$dir/phrase.txt" >> "$dir/gaps.txt"
    underruns=$(awk '/^playback underruns:/ { sub(",", "", $3); print $3 }' "$dir/phrase.txt")
    in_server=""
    [ -f "$dir/pulse.log" ] && in_server=", $(server_underruns) in the server"
    echo "$1, run $2: first phrase $(phrase 1); second $(phrase 2);" \
        "underruns: $underruns seen by the program$in_server"
}
phrases_summary() {  # $1 label, $2 what the runs were
    echo "$1: first phrase heard after $(median "$dir/first.txt") $2;" \
        "silence inside a phrase $(median "$dir/gaps.txt") phrases"
}

[ "$part" = start ] || for mode in idle pin; do
    label="idle sink"; [ "$mode" = pin ] && label="sink at low latency"
    : > "$dir/first.txt"; : > "$dir/gaps.txt"
    for run in $(seq "$runs"); do
        if [ "$mode" = pin ]; then start_server pin; else start_server; fi
        play_phrases "$label" "$run"
        stop_server
    done
    phrases_summary "$label" "fresh servers"
done

# The clock as a user runs it: a copy with a settings file of its own.
cp "$build/nozos" "$dir/home/nozos"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\n' > "$dir/home/nozos.ini"
recording=$(cd "$(dirname "$0")/../../res/wave" && pwd)/wpretime.wav
first_samples() {  # options for first_sample
    for round in 1 2; do
        NOZOS_DISPLAY=none "$build/first_sample" "$@" "$runs" "$dir/home/nozos" -X
        "$build/first_sample" "$@" "$runs" aplay -q "$recording"
    done
}
echo "PulseAudio:"
start_server pin
first_samples
[ "$part" = start ] || "$build/sound_bench" --benchmark_filter=BM_PhraseBackToBack
stop_server

# PipeWire: its daemon with a null sink, WirePlumber linking the streams
# (it needs a session bus), and its PulseAudio server as a client of the
# daemon, each with this run's state.
pipewire_missing() {
    for tool in pipewire wireplumber dbus-daemon pacat; do
        command -v "$tool" >/dev/null || { echo "$tool"; return; }
    done
    find /usr/lib -name libpipewire-module-protocol-pulse.so | grep -q . || { echo "pipewire-pulse"; return; }
    built=0
    "$build/first_sample" --pipewire bench 2>/dev/null || built=$?
    [ "$built" -ne 77 ] || echo "first_sample built with libpipewire"
}
missing=$(pipewire_missing)
if [ -n "$missing" ]; then
    echo "PipeWire: skipped, $missing is missing"
    exit 0
fi
pw="$dir/pw"
mkdir -p -m 700 "$pw"
# The daemon and its pulse server as the tests start them.
conf=$(cd "$(dirname "$0")/../../tests/sound/pipewire" && pwd)
pw_pids=""
stop_pipewire() {
    stop_server
    for p in $pw_pids; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true; done
    pw_pids=""
}
trap 'stop_pipewire; rm -rf "$dir"' EXIT
(
    export HOME="$pw" XDG_RUNTIME_DIR="$pw" XDG_CONFIG_HOME="$pw/config" XDG_STATE_HOME="$pw/state" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$pw/bus"
    exec dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
) &
pw_pids="$!"
for _ in $(seq 50); do [ -S "$pw/bus" ] && break; sleep 0.1; done
for command in "pipewire -c $conf/daemon.conf" wireplumber "pipewire -c $conf/pulse.conf"; do
    (
        export HOME="$pw" XDG_RUNTIME_DIR="$pw" XDG_CONFIG_HOME="$pw/config" XDG_STATE_HOME="$pw/state" \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$pw/bus"
        exec $command
    ) > "$pw/log" 2>&1 &
    pw_pids="$! $pw_pids"
    sleep 0.3
done
export PIPEWIRE_REMOTE="$pw/pipewire-0" PULSE_SERVER="unix:$pw/pulse/native"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pacat --playback --latency-msec=10 --raw --format=s16le --rate=22050 --channels=1 /dev/zero &
pin=$!
sleep 2
echo "PipeWire:"
rm -f "$dir/pulse.log"
if [ "$part" != start ]; then
    : > "$dir/first.txt"; : > "$dir/gaps.txt"
    for run in $(seq "$runs"); do play_phrases "PipeWire" "$run"; done
    phrases_summary "PipeWire" "runs on one server"
fi
first_samples --pipewire bench
