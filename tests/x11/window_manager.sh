# Sourced by the X test scripts once their Xvfb answers: starts the window
# manager that NOZOS_TEST_WM names (openbox or twm; empty or unset: none,
# a bare server) with a home of its own, and stops it with stop_window_manager.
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
