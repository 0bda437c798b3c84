#!/bin/sh
# The keyboard under a window manager (openbox). The alarm notice, while
# another program (an xterm) has the keyboard, comes up above the xterm but
# leaves the keyboard there, so what the user types for the xterm does not
# stop the alarm; a click on the notice's OK stops it. Then, on the bare
# server (openbox keeps Alt+Space for its own window menu), the icon takes
# the keyboard when clicked, and Alt+Space opens its menu, in which Enter
# asks for a restore: the clock says the time.
#   notice_keyboard.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
for tool in openbox xterm; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
NOZOS_TEST_WM=openbox
. "$(dirname "$0")/xsession.sh"

trap '[ -n "${term:-}" ] && kill "$term" 2>/dev/null; cleanup' EXIT
wait_for 5 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"

# A Monday, twenty seconds before 10:59: alarm 1 at 10:59, looping beeps in
# a notice window.
start_clock "2026-12-21 10:58:40" -N
menu 5  # アラーム１
find_dialog '^アラーム 1 のセット（セットされていません）$' 268 142
type_into 48 12 12 12 10   # hour
type_into 76 12 12 12 59   # minute
click_control 116 52 68 12  # アラーム音, the beeps
click_control 116 84 88 8   # 止めるまで繰り返す
click_control 116 104 88 8  # ウインドウを表示
click_control 216 8 44 16   # セットする
wait_for 5 has_product_box || fail "no box after セットする"
xdotool key Return
wait_for 5 no_product_box || fail "the box stays after Return"

start_other_program
notice_leaves_the_keyboard 25

# The icon's menu from the keyboard, with no manager to take Alt+Space.
stop_window_manager
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + 18)) $((Y + 18)) click 1  # the click opens the menu too
sleep 0.4
xdotool key Escape
sleep 0.3
: > sound.log
xdotool key alt+space
sleep 0.4
shot icon_menu_from_the_keyboard
xdotool key Return
wait_for 10 grep -q " WCLK_DESU$" sound.log || fail "Alt+Space and Enter did not make the clock say the time: $(cat sound.log)"

menu 3  # 閉じる
stop_clock
echo "notice_keyboard: ok"
