# Sourced by the X test scripts once their Xvfb answers: starts the window
# manager that NOZOS_TEST_WM names (openbox or twm; empty or unset: none,
# a bare server) with a home of its own, and stops it with stop_window_manager;
# and what tells whether a manager framed a window or offers to minimize it.
# Exits 77 (skipped) where the manager asked for is not installed.
WM_PID=
start_window_manager() {
    wm=${NOZOS_TEST_WM:-}
    [ -z "$wm" ] && return 0
    command -v "$wm" >/dev/null 2>&1 || { echo "SKIP: $wm is not installed"; exit 77; }
    wm_home=$(mktemp -d)
    case $wm in
        openbox) HOME=$wm_home openbox --sm-disable >"$wm_home/log" 2>&1 & ;;
        *) HOME=$wm_home "$wm" >"$wm_home/log" 2>&1 & ;;
    esac
    WM_PID=$!
    # Started once it names itself (EWMH) or has made its own windows (twm).
    for _ in $(seq 100); do
        if [ "$wm" = openbox ]; then
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        else
            xwininfo -root -children 2>/dev/null | grep -q '[1-9][0-9]* child' && break
        fi
        sleep 0.05
    done
    sleep 0.3  # its first drawing and the grabs of its keys
}
stop_window_manager() {
    [ -n "$WM_PID" ] && { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; }
    WM_PID=
    [ -n "${wm_home:-}" ] && rm -rf "$wm_home"
    wm_home=
}
# No frame of the manager's around a window: it is the root's child, or
# alone in a parent (the manager's frame) of its own size.
unframed() {  # window
    parent=$(xwininfo -tree -id "$1" | awk '/Parent window id/ {print $4}')
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    [ "$parent" = "$root" ] && return 0
    [ "$(size_of "$parent")" = "$(size_of "$1")" ]
}
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# The Motif functions offer neither to minimize nor to maximize it.
offers_no_minimize() {  # window
    functions=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= 0x[0-9a-f]*, \(0x[0-9a-f]*\),.*/\1/p')
    [ -n "$functions" ] && [ $((functions & 0x18)) -eq 0 ]
}

# A manager lists its windows from the bottom up; on a bare server
# xwininfo lists the root's children from the top down.
topmost_of_two() {
    one=$(printf '0x%x' "$1"); two=$(printf '0x%x' "$2")
    if xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q 'window id'; then
        xprop -root _NET_CLIENT_LIST_STACKING | tr ', ' '\n\n' | grep -x -e "$one" -e "$two" | tail -n 1
    else
        xwininfo -root -children | grep -o -e "$one" -e "$two" | head -n 1
    fi
}
