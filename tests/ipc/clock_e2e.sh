#!/bin/sh
# The clock and other programs: speak now, a second start, the end of the
# session. The clock runs headless from a copy (its nozos.ini beside it),
# every sound discarded and logged.
#   clock_e2e.sh WINMSG NOZOS
set -u
WINMSG=$1
failures=0
clock_pid=""
run=$(mktemp -d)
trap 'kill $clock_pid 2>/dev/null; rm -rf "$run"' EXIT
mkdir "$run/program" "$run/runtime"
cp "$2" "$run/program/nozos"
NOZOS="$run/program/nozos"
INI="$run/program/nozos.ini"
export XDG_RUNTIME_DIR="$run/runtime" NOZOS_DISPLAY=none NOZOS_AUDIO=null NOZOS_SOUND_LOG="$run/sounds.log"
unset DISPLAY
CLASS="Nozo Clock･S"

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

spoken() {
    n=$(grep -c WPRETIME "$run/sounds.log" 2>/dev/null)
    echo "${n:-0}"
}

start_clock() {
    "$NOZOS" -N >"$run/clock.out" 2>&1 &
    clock_pid=$!
    for _ in $(seq 200); do
        "$WINMSG" send "$CLASS" WM_NULL >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "the clock did not come up"
}

wait_until() {
    for _ in $(seq 100); do
        eval "$1" && return 0
        sleep 0.05
    done
    fail "$2"
}

ended_with() {
    wait "$clock_pid"
    status=$?
    clock_pid=""
    [ "$status" = "$1" ] || fail "the clock ended with $status, wanted $1"
}

start_clock
before=$(spoken)
"$WINMSG" post "$CLASS" 1224 || fail "winmsg post 1224 failed"
wait_until '[ "$(spoken)" -gt "$before" ]' "WM_SPEAKTIME did not speak"
before=$(spoken)
"$WINMSG" post "$CLASS" WM_COMMAND 2304 || fail "winmsg post WM_COMMAND 2304 failed"
wait_until '[ "$(spoken)" -gt "$before" ]' "IDM_SPEAKTIME did not speak"
# The typeable form, as the README gives it for shortcuts and cron.
before=$(spoken)
"$WINMSG" post - 1224 || fail "winmsg post - 1224 failed"
wait_until '[ "$(spoken)" -gt "$before" ]' "winmsg post - 1224 did not speak"

# A second start only shows the running clock and ends at once, silently;
# in a terminal it says so in one line.
before=$(spoken)
"$NOZOS" -X 2>"$run/second.err"
[ $? = 0 ] || fail "a second start did not end with 0"
[ -s "$run/second.err" ] && fail "a second start without a terminal said: $(cat "$run/second.err")"
if command -v script >/dev/null; then
    said=$(script -qec "'$NOZOS' -N" /dev/null | tr -d '\r')
    [ "$said" = "nozos: already running on this display; this start hands over to that copy and ends" ] ||
        fail "a second start in a terminal said: $said"
fi
kill -0 "$clock_pid" 2>/dev/null || fail "a second start ended the running clock"
[ "$(spoken)" = "$before" ] || fail "a second start with -X spoke"

# Closing saves the settings.
rm -f "$INI"
"$WINMSG" post "$CLASS" WM_CLOSE || fail "winmsg post WM_CLOSE failed"
ended_with 0
[ -f "$INI" ] || fail "WM_CLOSE did not save nozos.ini"
"$WINMSG" post "$CLASS" 1224 2>/dev/null
[ $? = 1 ] || fail "winmsg found a clock that had ended"

# Started in a terminal without any display, it says that it runs without
# windows and how it is ended.
if command -v script >/dev/null; then
    said=$(env -u NOZOS_DISPLAY script -qec "'$NOZOS' -X" /dev/null | tr -d '\r')
    case "$said" in
        "nozos: no X display (DISPLAY is not set), so it runs without windows; \"winmsg --module nozos post - WM_CLOSE\" ends it") ;;
        *) fail "a start without a display said: $said" ;;
    esac
    # With winmsg beside it and not on the PATH (a build tree), the line
    # names winmsg by the path the user can type from where they are.
    cp "$WINMSG" "$run/program/winmsg"
    said=$(cd "$run" && env -u NOZOS_DISPLAY script -qec "program/nozos -X" /dev/null | tr -d '\r')
    case "$said" in
        "nozos: no X display (DISPLAY is not set), so it runs without windows; \"program/winmsg --module nozos post - WM_CLOSE\" ends it") ;;
        *) fail "a start from beside winmsg said: $said" ;;
    esac
    rm "$run/program/winmsg"
fi

# So does the end of the session.
for signal in TERM HUP INT; do
    start_clock
    rm -f "$INI"
    kill -s "$signal" "$clock_pid"
    ended_with 0
    [ -f "$INI" ] || fail "SIG$signal did not save nozos.ini"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "the clock and winmsg: all passed"
