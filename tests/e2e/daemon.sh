#!/bin/sh
# The clock as a headless chime daemon: it chimes at its interval, speaks
# when another program asks, a second start ends at once, and WM_CLOSE ends
# it with its settings saved.
set -eu
nozos=$1; src=$2; winmsg=$3
dir=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }; rm -rf "$dir"; }
trap cleanup EXIT
cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
printf '[Nozo Clock\245S]\r\nIntervalTime=1\r\nTimeSound=6\r\nHour24=0\r\n' > nozos.ini
export NOZOS_DISPLAY=none NOZOS_AUDIO=null NOZOS_SOUND_LOG="$dir/sound.log" XDG_RUNTIME_DIR="$dir/run"

wait_for() {  # seconds, command...
    limit=$1; shift
    i=0
    while ! "$@" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le $((limit * 10)) ] || return 1
        sleep 0.1
    done
}

NOZOS_FAKE_TIME="2026-12-21 10:29:59" ./nozos -N &
pid=$!
# One second before a due minute: the beeps come within three seconds.
wait_for 3 grep -q " WPIPIPI$" sound.log || { echo "no chime within 3 s:"; cat sound.log; exit 1; }

"$winmsg" post "Nozo Clock･S" 1224
wait_for 10 grep -q " WCLK_DESU$" sound.log || { echo "winmsg 1224 spoke nothing:"; cat sound.log; exit 1; }

status=0
timeout 5 ./nozos || status=$?
[ "$status" -eq 0 ] || { echo "second start ended with $status"; exit 1; }
kill -0 "$pid" || { echo "the first clock died"; exit 1; }

"$winmsg" post "Nozo Clock･S" WM_CLOSE
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
grep -q "^Hour24=0" nozos.ini && grep -q "^EnableAllAlarm=1" nozos.ini || { echo "not saved"; cat nozos.ini; exit 1; }

# The end of a desktop session closes it as the task list would: it saves.
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\n' > nozos.ini
NOZOS_FAKE_TIME="2026-12-21 11:00:00" ./nozos -N &
pid=$!
wait_for 5 grep -q "^EnableAllAlarm=1" nozos.ini
# Another program's edit stays: the clock saves only what it changed
# itself, and a file that lost its section is written whole again.
sed -i 's/^EnableAllAlarm=1/EnableAllAlarm=0/; s/^IntervalTime=.*/IntervalTime=5/' nozos.ini
sed -i '/^Hour24=/d' nozos.ini
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status after SIGTERM"; exit 1; }
grep -q "^EnableAllAlarm=0" nozos.ini && grep -q "^IntervalTime=5" nozos.ini ||
    { echo "SIGTERM put back what another program changed"; cat nozos.ini; exit 1; }
grep -q "^Hour24=" nozos.ini && { echo "SIGTERM put back a key another program removed"; cat nozos.ini; exit 1; }
printf '; emptied by hand\r\n' > nozos.ini
NOZOS_FAKE_TIME="2026-12-21 11:00:00" ./nozos -N &
pid=$!
wait_for 5 grep -q "^EnableAllAlarm=1" nozos.ini
rm nozos.ini
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status after SIGTERM"; exit 1; }
grep -q "^EnableAllAlarm=1" nozos.ini || { echo "SIGTERM did not save a removed file"; cat nozos.ini; exit 1; }
# A runtime directory that cannot be the user's own (here /dev/null) still
# lets one clock run: both starts fall back to the same private directory,
# say so, and the second finds the first, as winmsg does. The program's own
# name keeps that directory apart from any other clock's on this machine.
module="nozos-fallback-$$"
cp "$nozos" "$dir/$module"
fallback="/tmp/$module-$(id -u)"
cleanup_fallback() { rm -rf "$fallback"; }
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\n' > nozos.ini
XDG_RUNTIME_DIR=/dev/null ./"$module" -N 2>first.err &
pid=$!
wait_for 5 sh -c "test -S $fallback/headless/*.sock" || { echo "no listener in $fallback"; cat first.err; cleanup_fallback; exit 1; }
status=0
XDG_RUNTIME_DIR=/dev/null timeout 5 ./"$module" 2>second.err || status=$?
kill -0 "$pid" || { echo "the first clock died"; cleanup_fallback; exit 1; }
[ "$status" -eq 0 ] || { echo "second start ended with $status"; cat second.err; cleanup_fallback; exit 1; }
grep -q "serves instead" first.err || { echo "the fallback was not said:"; cat first.err; cleanup_fallback; exit 1; }
[ "$(grep -c "serves instead" first.err)" -eq 1 ] || { echo "said more than once:"; cat first.err; cleanup_fallback; exit 1; }
XDG_RUNTIME_DIR=/dev/null "$winmsg" --module "$module" post - WM_CLOSE 2>/dev/null ||
    { echo "winmsg did not reach the clock"; cleanup_fallback; exit 1; }
status=0
wait "$pid" || status=$?
pid=""
cleanup_fallback
[ "$status" -eq 0 ] || { echo "exit code $status after WM_CLOSE"; exit 1; }
echo "daemon: ok"
