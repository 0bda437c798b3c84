# Sourced by the X11 test scripts: starts an Xvfb of its own on a display
# that it picks itself, exports DISPLAY, and stops it when the script ends;
# the window manager NOZOS_TEST_WM names runs on it.
# Exits 77 (skipped) where Xvfb is not installed.

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi

# A script outside tests/ names the folder of these scripts in X11_TEST_DIR.
. "${X11_TEST_DIR:-$(dirname "$0")/../x11}/window_manager.sh"
XVFB_DIR=$(mktemp -d)
XVFB_PID=
stop_xvfb() {
    stop_window_manager
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
}
remove_xvfb_dir() { rm -rf "$XVFB_DIR"; }

# Xvfb writes the number of the display it took to the descriptor. mutter
# brings an X server of its own instead.
start_xvfb() {
    if [ "${NOZOS_TEST_WM:-}" = mutter ]; then
        start_mutter_display "$XVFB_DIR"
        return
    fi
    # No reset when the last client leaves: a client that connects then
    # would be turned away.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$XVFB_DIR/display" >"$XVFB_DIR/log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        if [ -s "$XVFB_DIR/display" ]; then
            DISPLAY=:$(tr -d '\n' <"$XVFB_DIR/display")
            export DISPLAY
            # Named, it may still be setting up: wait until it answers.
            for _ in $(seq 100); do
                xprop -root >/dev/null 2>&1 && break
                sleep 0.05
            done
            start_window_manager
            return 0
        fi
        sleep 0.05
    done
    echo "Xvfb did not start:"
    cat "$XVFB_DIR/log"
    return 1
}
