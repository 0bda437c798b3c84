# Sourced by the X test scripts once their Xvfb answers: starts the window
# manager that NOZOS_TEST_WM names (openbox, twm, icewm, fluxbox, or i3
# with its bar at the bottom; empty or unset: none, a bare server) with a
# home of its own, and stops it with stop_window_manager; and what tells
# whether a manager framed a window or offers to minimize it.
# mutter is a Wayland compositor with an X server (Xwayland) of its own:
# start_mutter_display starts it in place of Xvfb and exports its DISPLAY.
# Exits 77 (skipped) where the manager asked for is not installed.
WM_PID=
manager_command() {  # the program that NOZOS_TEST_WM needs
    case $1 in i3) echo i3 ;; mutter) echo mutter ;; *) echo "$1" ;; esac
}
need_manager() {
    wm=${NOZOS_TEST_WM:-}
    [ -z "$wm" ] && return 0
    for tool in $(manager_command "$wm"); do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    if [ "$wm" = i3 ]; then command -v i3bar >/dev/null 2>&1 || { echo "SKIP: i3bar is not installed"; exit 77; }; fi
    if [ "$wm" = mutter ]; then
        for tool in dbus-run-session Xwayland; do
            command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
        done
    fi
}
names_itself() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# i3's bar is a dock window that reserves the bottom of the screen.
has_dock() { xwininfo -root -tree 2>/dev/null | grep -q '"i3bar'; }
start_window_manager() {
    need_manager
    wm=${NOZOS_TEST_WM:-}
    [ -z "$wm" ] || [ "$wm" = mutter ] && return 0
    wm_home=$(mktemp -d)
    case $wm in
        openbox) HOME=$wm_home openbox --sm-disable >"$wm_home/log" 2>&1 & ;;
        i3)
            printf '# i3 config file (v4)\nfont pango:monospace 8\nbar {\n  position bottom\n  status_command sh -c \"echo bar; exec sleep 3600\"\n}\n' >"$wm_home/config"
            HOME=$wm_home i3 -c "$wm_home/config" >"$wm_home/log" 2>&1 &
            ;;
        *) HOME=$wm_home "$wm" >"$wm_home/log" 2>&1 & ;;
    esac
    WM_PID=$!
    # Started once it names itself (EWMH) or has made its own windows (twm).
    for _ in $(seq 100); do
        if [ "$wm" = twm ]; then
            xwininfo -root -children 2>/dev/null | grep -q '[1-9][0-9]* child' && break
        else
            names_itself && break
        fi
        sleep 0.05
    done
    if [ "$wm" = i3 ]; then
        for _ in $(seq 100); do has_dock && break; sleep 0.05; done
    fi
    sleep 0.3  # its first drawing and the grabs of its keys
}
stop_window_manager() {
    if [ -n "${MUTTER_PID:-}" ]; then
        kill "$MUTTER_PID" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$MUTTER_PID" 2>/dev/null || break; sleep 0.05; done
        MUTTER_PID=
    fi
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null || true
        # fluxbox can hang in its handler of the signal: it is killed then.
        for _ in $(seq 40); do kill -0 "$WM_PID" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    WM_PID=
    if [ -n "${wm_home:-}" ]; then rm -rf "$wm_home"; fi
    wm_home=
}
# mutter as a headless Wayland compositor on a session bus of its own; the
# command it runs once Xwayland is up writes the display's name and
# authority and mutter's own process (its parent), then stays as long as
# the display does. Stopping it stops mutter itself, whose session bus
# then ends too.
MUTTER_PID=
start_mutter_display() {  # scratch directory
    need_manager
    wm_home=$(mktemp -d)
    mkdir -m 700 "$wm_home/run"
    XDG_RUNTIME_DIR=$wm_home/run HOME=$wm_home dbus-run-session -- mutter --headless --wayland \
        --wayland-display="nozos-test-$$" --virtual-monitor 1024x768 -- \
        sh -c "printf '%s\n%s\n%s\n' \"\$DISPLAY\" \"\${XAUTHORITY:-}\" \"\$PPID\" >'$1/mutter.display.new'; mv '$1/mutter.display.new' '$1/mutter.display'; exec xprop -root -spy _NOZOS_TEST_NONE >/dev/null 2>&1" \
        >"$wm_home/log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 200); do
        if [ -s "$1/mutter.display" ]; then
            DISPLAY=$(sed -n 1p "$1/mutter.display")
            authority=$(sed -n 2p "$1/mutter.display")
            MUTTER_PID=$(sed -n 3p "$1/mutter.display")
            export DISPLAY
            [ -n "$authority" ] && export XAUTHORITY="$authority"
            for _ in $(seq 100); do names_itself && break; sleep 0.05; done
            sleep 0.3
            return 0
        fi
        sleep 0.05
    done
    echo "mutter did not start:"
    cat "$wm_home/log"
    return 1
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

# The desktop's work area as the program should find it: _NET_WORKAREA's
# first, else the screen above i3's bar. Sets work_x, work_y, work_w, work_h.
work_area() {
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    if [ -z "$area" ]; then
        screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w " " h}')
        bar=$(xwininfo -root -tree | awk '/"i3bar"\)/ { split($0, g, /\)  */); split(g[2], s, /[x+]/); print s[2]; exit }')
        area="0 0 ${screen% *} $((${screen#* } - ${bar:-0}))"
    fi
    set -- $area
    work_x=$1; work_y=$2; work_w=$3; work_h=$4
}
