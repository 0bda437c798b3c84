#!/bin/sh
# The idle clock's CPU time and wake-ups with its session-bus connection
# open (it rang once with a notification, which 止める answered, on a
# notification server, dunst, of a private bus) beside a clock that never
# opened it, on one Xvfb, taking turns ROUNDS times, each read over three
# windows of WINDOW seconds.
#   bench/x11/notes_idle.sh BUILD_DIR [ROUNDS [WINDOW]]
set -u
build=$(cd "$1" && pwd)
rounds=${2:-2}
window=${3:-10}
for tool in dbus-run-session dunst dunstctl; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
X11_TEST_DIR=$(cd "$(dirname "$0")/../../tests/x11" && pwd)
. "$X11_TEST_DIR/notification_server.sh"
on_private_bus NOTES_IDLE_PRIVATE_BUS "$0" "$@"
. "$X11_TEST_DIR/xvfb.sh"
work=$(mktemp -d)
DUNST_PID=""; clock=""
trap '[ -n "$clock" ] && kill "$clock" 2>/dev/null; [ -n "$DUNST_PID" ] && kill "$DUNST_PID"; stop_xvfb; remove_xvfb_dir; rm -rf "$work"' EXIT
start_xvfb || exit 1
start_dunst "$work" || exit 1

sched() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1; runs += $3 } END { print ns, runs }'; }
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "median %.3f (%.3f .. %.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# One clock in a home of its own, rung (and stopped) or not, then read.
run() {  # rang|never
    home="$work/$1"
    rm -rf "$home"; mkdir -p "$home/run"; chmod 700 "$home/run"
    cp "$build/nozos" "$build/winmsg" "$home/"
    printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=1\r\nAlarmSound1=122\r\nAlarmPopup1=310\r\n' > "$home/nozos.ini"
    (cd "$home" && HOME="$home" XDG_RUNTIME_DIR="$home/run" NOZOS_AUDIO=null exec ./nozos -N) &
    clock=$!
    sleep 1.5
    if [ "$1" = rang ]; then
        (cd "$home" && HOME="$home" XDG_RUNTIME_DIR="$home/run" ./winmsg post - WM_COMMAND 2320 0)  # IDM_RINGALARM
        sleep 1
        press_button "$work" 止める
    fi
    sleep 2
    # The bus connection is one socket more than the X server's and the
    # clock's own listener.
    ls -l /proc/"$clock"/fd | grep -c socket: >> "$work/$1.sockets"
    for _ in 1 2 3; do
        before=$(sched "$clock")
        sleep "$window"
        echo "$(sched "$clock") $before" | awk -v w="$window" '{ printf "%.4f %.3f\n", ($1 - $3) / 1e6 / w, ($2 - $4) / w }' \
            >> "$work/$1.windows"
    done
    kill "$clock"; wait "$clock" 2>/dev/null; clock=""
}
for _ in $(seq "$rounds"); do run rang; run never; done
for who in rang never; do
    echo "the clock, $who:"
    echo "  CPU, ms a second:     $(cut -d' ' -f1 "$work/$who.windows" | spread)"
    echo "  wake-ups a second:    $(cut -d' ' -f2 "$work/$who.windows" | spread)"
    echo "  sockets:              $(sort -u "$work/$who.sockets" | tr '\n' ' ')"
done
