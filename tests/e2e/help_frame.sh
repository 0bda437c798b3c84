#!/bin/sh
# The help viewer's frame and caption work as every window's, on the
# desktop NOZOS_TEST_WM names: no title bar of the manager's above its own
# caption; its maximize box fills the screen and takes it back, its
# minimize box makes it an icon that a double click opens again; a drag of
# its frame's corner sizes it, and so do サイズ変更 and the arrow keys.
# Screenshots go to SHOTS_DIR.   usage: help_frame.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
command -v python3 >/dev/null 2>&1 || { echo "python3 missing: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
helper=""
trap '[ -n "$helper" ] && kill "$helper" 2>/dev/null; cleanup' EXIT

: > "$shots/geometry.txt"
viewer_window() { xdotool search --onlyvisible --class '^WinHelpViewer$' | head -n 1; }
has_viewer() { [ -n "$(viewer_window)" ]; }
# Place and size of the viewer's X window: sets vx, vy, vw, vh.
measure() {
    eval "$(xwininfo -id "$(viewer_window)" | awk -F: '/Absolute upper-left X/ {print "vx=" $2+0}
        /Absolute upper-left Y/ {print "vy=" $2+0} /Width:/ {print "vw=" $2+0} /Height:/ {print "vh=" $2+0}')"
}
size_is() { measure; [ "$vw" -eq "$1" ] && [ "$vh" -eq "$2" ]; }
size_changes() { measure; [ "$vw" -ne "$1" ] || [ "$vh" -ne "$2" ]; }
# The caption's boxes, 18 pixels wide, inside the 4-pixel sizing frame.
caption_y() { echo $((vy + 4 + 9)); }
click_caption_box() {  # 1: maximize, 2: minimize
    measure
    xdotool mousemove $((vx + vw - 4 - 18 * $1 + 9)) "$(caption_y)" click 1
}

python3 "$here/help_view.py" ./winhelp nozo.hlp index &
helper=$!
wait_for 10 has_viewer || fail "no help viewer"
viewer=$(viewer_window)
wait_for 5 settled "$viewer" || fail "the viewer does not settle"
sleep 0.5
measure
w0=$vw; h0=$vh; x0=$vx; y0=$vy
echo "${NOZOS_TEST_WM:-bare}: viewer ${vw}x$vh+$vx+$vy" >> "$shots/geometry.txt"
unframed "$viewer" || fail "the manager put a frame of its own around the viewer"
shot viewer

# Maximize fills the screen; the box again restores it.
click_caption_box 1
wait_for 5 size_changes "$w0" "$h0" || fail "the maximize box does nothing"
sleep 0.3
shot maximized
measure
[ "$vw" -ge 1024 ] || fail "maximized, the viewer is only $vw wide"
click_caption_box 1
wait_for 5 size_is "$w0" "$h0" || fail "the maximize box does not restore the viewer"

# Minimize makes it an icon; a double click on the icon opens it again.
sleep 0.3
click_caption_box 2
wait_for 5 size_is 36 36 || fail "the minimize box does nothing"
sleep 0.3
shot minimized
measure
xdotool mousemove $((vx + 18)) $((vy + 18)) click --repeat 2 --delay 80 1
wait_for 5 size_is "$w0" "$h0" || fail "a double click does not open the viewer's icon"
sleep 0.5

# A drag of the bottom right corner sizes it.
measure
xdotool mousemove $((vx + vw - 2)) $((vy + vh - 2))
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4; do sleep 0.05; xdotool mousemove $((vx + vw - 2 + step * 15)) $((vy + vh - 2 + step * 10)); done
sleep 0.1
xdotool mouseup 1
wait_for 5 size_is $((w0 + 60)) $((h0 + 40)) || { measure; fail "the corner drag left the viewer ${vw}x$vh, not $((w0 + 60))x$((h0 + 40))"; }
shot sized_by_the_corner

# サイズ変更 from the system menu box: Right twice widens it by 16 pixels.
measure
xdotool mousemove $((vx + 4 + 9)) "$(caption_y)" click 1
wait_for 5 xdotool search --onlyvisible --class '^#32768$' || fail "no system menu"
xdotool key s
sleep 0.3
xdotool key Right Right Return
wait_for 5 size_is $((w0 + 76)) $((h0 + 40)) || { measure; fail "サイズ変更 left the viewer ${vw}x$vh"; }
echo "${NOZOS_TEST_WM:-bare}: sized ${vw}x$vh+$vx+$vy" >> "$shots/geometry.txt"
echo "help_frame (${NOZOS_TEST_WM:-bare}): ok"
