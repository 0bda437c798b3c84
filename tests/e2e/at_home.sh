#!/bin/sh
# The clock on the desktop that NOZOS_TEST_WM names (none, a stacking
# manager, i3 with its bar at the bottom, mutter through Xwayland), as a
# user meets it: the icon and its title have the size and place they have
# on a bare server, inside the work area and clear of any bar, and no
# manager frames or lists them; an alarm notice that comes up while an
# xterm has the keyboard leaves it there; a click on the icon opens its
# menu, Shift+F10 and the Menu key open it from the keyboard, a double
# click speaks; help opened from the menu gets the keyboard, so that
# Alt+F4 closes help and not the clock.
# Screenshots and geometry go to SHOTS_DIR.   usage: at_home.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
command -v xterm >/dev/null 2>&1 || { echo "xterm missing: skipped"; exit 77; }
. "$(dirname "$0")/xsession.sh"
term=""
trap '[ -n "$term" ] && kill "$term" 2>/dev/null; cleanup' EXIT
wm=${NOZOS_TEST_WM:-bare}
geometry_log="$shots/geometry.txt"
: > "$geometry_log"

# Absolute place and size of a window: sets gx, gy, gw, gh.
geometry() {
    eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "gx=" $2+0} /Absolute upper-left Y/ {print "gy=" $2+0}
        /Width:/ {print "gw=" $2+0} /Height:/ {print "gh=" $2+0}')"
}
listed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qi "$(printf '0x%x' "$1")\b"; }
menu_open() { xdotool search --onlyvisible --class '^#32768$'; }
menu_closed() { ! menu_open; }
viewer_window() { xdotool search --onlyvisible --class '^WinHelpViewer$' | head -n 1; }
has_viewer() { [ -n "$(viewer_window)" ]; }
no_viewer() { [ -z "$(viewer_window)" ]; }
click_icon() {
    geometry "$icon"
    xdotool mousemove $((gx + 18)) $((gy + 18)) click 1
}
close_menu() {
    xdotool key Escape
    wait_for 5 menu_closed || fail "the menu stays open after Escape"
    sleep 0.6  # the next click is no double click
}

# Alarm 1 at 10:59 every day: the beeps, once, in a notice window.
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nCaptionType=161\r\nHour24=1\r\nAlarmEnable1=1\r\nAlarmHour1=10\r\nAlarmMin1=59\r\nAlarmSound1=121\r\nAlarmPopup1=310\r\nAlarmDayOrWeek1=340\r\nAlarmWeek1=0\r\n' > nozos.ini
start_clock "2026-12-21 10:58:52" -N
wait_for 5 xdotool search --onlyvisible --class '^#32772$' || fail "no icon title"
title=$(xdotool search --onlyvisible --class '^#32772$' | head -n 1)
sleep 0.5  # a manager that would move them has done so

# The icon at the bottom left of the work area, as on a bare server; the
# title centred beneath it, inside the work area.
work_area
geometry "$icon"
icon_x=$gx; icon_y=$gy
echo "$wm: work area ${work_w}x$work_h+$work_x+$work_y; icon ${gw}x$gh+$gx+$gy" >> "$geometry_log"
[ "$gw" -eq 36 ] && [ "$gh" -eq 36 ] || fail "the icon is ${gw}x$gh"
[ "$gx" -eq $((work_x + 19)) ] && [ "$gy" -eq $((work_y + work_h - 71)) ] ||
    fail "the icon is at $gx,$gy, not in the work area's first slot $((work_x + 19)),$((work_y + work_h - 71))"
geometry "$title"
echo "$wm: title ${gw}x$gh+$gx+$gy" >> "$geometry_log"
near $((gx + gw / 2)) $((icon_x + 18)) || fail "the title at $gx (${gw} wide) is not centred under the icon at $icon_x"
[ "$gy" -ge $((icon_y + 36)) ] && [ "$gy" -le $((icon_y + 40)) ] || fail "the title at $gy is not right under the icon at $icon_y"
[ $((gy + gh)) -le $((work_y + work_h)) ] || fail "the title reaches $((gy + gh)), below the work area's $((work_y + work_h))"
for w in "$icon" "$title"; do
    unframed "$w" || fail "the manager framed $w"
    listed "$w" && fail "the manager lists $w among its clients"
done
shot desktop

# The user types into an xterm when the alarm rings.
start_other_program
notice_leaves_the_keyboard 15
kill "$term"; wait "$term" 2>/dev/null; term=""
sleep 0.5

# A click opens the icon's menu; with the icon's keyboard, Shift+F10 and
# the Menu key open it again.
click_icon
wait_for 5 menu_open || fail "a click on the icon opens no menu"
shot menu_from_a_click
close_menu
for key in shift+F10 Menu; do
    xdotool key "$key"
    wait_for 5 menu_open || fail "$key opens no menu (the keyboard is on $(xdotool getwindowfocus), the icon is $icon)"
    shot "menu_from_$key"
    close_menu
done

# The manager's own move (Alt and a drag, under openbox, fluxbox, icewm,
# i3's floating windows) does not take the icon: wherever it is after
# that, its title is right under it.
geometry "$icon"
xdotool mousemove $((gx + 18)) $((gy + 18)) keydown alt mousedown 1
for step in 1 2 3 4; do sleep 0.05; xdotool mousemove $((gx + 18 + step * 40)) $((gy + 18 - step * 40)); done
xdotool mouseup 1 keyup alt
sleep 0.5
xdotool key Escape  # where the manager left the press to the clock, its menu
wait_for 5 menu_closed || fail "a menu stays open after the Alt drag"
sleep 0.6
geometry "$icon"
icon_x=$gx; icon_y=$gy
geometry "$title"
echo "$wm: after an Alt drag, icon at $icon_x,$icon_y, title ${gw}x$gh+$gx+$gy" >> "$geometry_log"
near $((gx + gw / 2)) $((icon_x + 18)) && [ "$gy" -ge $((icon_y + 36)) ] && [ "$gy" -le $((icon_y + 40)) ] ||
    fail "after an Alt drag the title at $gx,$gy is not under the icon at $icon_x,$icon_y"

# A double click says the time.
: > sound.log
geometry "$icon"
xdotool mousemove $((gx + 18)) $((gy + 18)) click --repeat 2 --delay 80 1
wait_for 10 grep -q " WCLK_DESU$" sound.log || fail "a double click says nothing: $(cat sound.log)"
sleep 0.6

# ヘルプ, the menu's last item: the viewer gets the keyboard, and Alt+F4
# closes it, not the clock.
click_icon
wait_for 5 menu_open || fail "no menu for help"
xdotool key Up Return
wait_for 10 has_viewer || fail "no help viewer"
viewer=$(viewer_window)
wait_for 5 focused_on "$viewer" || fail "help does not get the keyboard (it is on $(xdotool getwindowfocus))"
sleep 0.5
shot help_with_the_keyboard
xdotool key alt+F4
wait_for 5 no_viewer || fail "Alt+F4 does not close help"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Alt+F4 meant for help closed the clock"

menu 3  # 閉じる
stop_clock
echo "at_home ($wm): ok"
