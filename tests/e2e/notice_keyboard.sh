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
stops() { grep -c ' -$' sound.log || true; }  # requests to stop all sound
more_stops() { [ "$(stops)" -gt "$1" ]; }
focused_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
rings() { grep -q ' WPIPIPI$' sound.log; }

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

# The user goes on in the xterm.
xterm -title other -e sh -c 'cat > /dev/null' &
term=$!
wait_for 5 xdotool search --onlyvisible --name '^other$' || fail "no xterm"
other=$(xdotool search --onlyvisible --name '^other$' | head -n 1)
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
wait_for 5 focused_on "$other" || fail "the xterm does not have the keyboard"

wait_for 25 has_product_box || fail "no notice by 10:59:05"
notice=$(product_box)
wait_for 5 rings || fail "the alarm does not ring: $(cat sound.log)"
sleep 0.5
shot notice_over_xterm
focused_on "$other" || fail "the notice took the keyboard from the xterm"
stopped=$(stops)
xdotool type --delay 30 "typed for the xterm "
xdotool key Return space Return
sleep 1
[ "$(product_box)" = "$notice" ] || fail "typing into the xterm closed the notice"
more_stops "$stopped" && fail "typing into the xterm stopped the alarm: $(cat sound.log)"

# A click on OK stops it.
measure_dialog "$notice" 148 48
click_control 4 32 140 12  # OK
wait_for 5 no_product_box || fail "a click on OK leaves the notice open"
wait_for 2 more_stops "$stopped" || fail "OK stopped no sound: $(cat sound.log)"

# The icon's menu from the keyboard, with no manager to take Alt+Space.
stop_window_manager
# With the manager gone the icon is made again, for the bare display.
bare_icon() {
    icon=$(xdotool search --onlyvisible --class '^Nozo Clock' | head -n 1)
    [ -n "$icon" ] && xwininfo -id "$icon" | grep -q 'Override Redirect State: yes'
}
wait_for 5 bare_icon || fail "the icon was not made again for the bare display"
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
