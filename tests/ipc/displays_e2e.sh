#!/bin/sh
# One clock per display: a clock on an X display and one running headless
# (a display of its own) run side by side for one user, and winmsg reaches
# the clock of its own display, or of the one --display names.
#   displays_e2e.sh WINMSG NOZOS
set -u
WINMSG=$1
. "$(dirname "$0")/../x11/xvfb.sh"
failures=0
x_pid="" headless_pid=""
run=$(mktemp -d)
cleanup() {
    kill $x_pid $headless_pid 2>/dev/null
    stop_xvfb
    remove_xvfb_dir
    rm -rf "$run"
}
trap cleanup EXIT
start_xvfb || exit 1
X_DISPLAY=$DISPLAY
mkdir -m 700 "$run/runtime"
mkdir "$run/x" "$run/headless"
cp "$2" "$run/x/nozos"
cp "$2" "$run/headless/nozos"
export XDG_RUNTIME_DIR="$run/runtime" NOZOS_AUDIO=null HOME="$run"
CLASS="Nozo Clock･S"

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# winmsg as run from a headless shell (no DISPLAY), with arguments.
headless_winmsg() { env -u DISPLAY NOZOS_DISPLAY=none "$WINMSG" "$@"; }

wait_until() {
    for _ in $(seq 200); do
        eval "$1" && return 0
        sleep 0.05
    done
    fail "$2"
    return 1
}

DISPLAY=$X_DISPLAY "$run/x/nozos" -N >"$run/x.out" 2>&1 &
x_pid=$!
wait_until 'DISPLAY=$X_DISPLAY "$WINMSG" send "$CLASS" WM_NULL >/dev/null 2>&1' "the clock on $X_DISPLAY did not come up"
env -u DISPLAY NOZOS_DISPLAY=none "$run/headless/nozos" -N >"$run/headless.out" 2>&1 &
headless_pid=$!
wait_until 'headless_winmsg send "$CLASS" WM_NULL >/dev/null 2>&1' "the headless clock did not come up"
kill -0 "$headless_pid" 2>/dev/null || fail "the headless clock ended as a second start"

headless_winmsg post "$CLASS" WM_CLOSE || fail "winmsg WM_CLOSE to the headless clock failed"
wait_until '! kill -0 "$headless_pid" 2>/dev/null' "the headless clock did not close"
kill -0 "$x_pid" 2>/dev/null || fail "closing the headless clock closed the one on $X_DISPLAY"
headless_winmsg post "$CLASS" 1224 2>/dev/null
[ $? = 1 ] || fail "winmsg found a headless clock after it had closed"

headless_winmsg --display "${X_DISPLAY}.0" post "$CLASS" WM_CLOSE || fail "winmsg --display ${X_DISPLAY}.0 failed"
wait_until '! kill -0 "$x_pid" 2>/dev/null' "the clock on $X_DISPLAY did not close"
[ -f "$run/x/nozos.ini" ] && [ -f "$run/headless/nozos.ini" ] || fail "a clock closed without saving"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "one clock per display: all passed"
