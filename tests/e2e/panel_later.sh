#!/bin/sh
# A desktop whose panel comes after the clock (a session that starts its
# programs first): the icon, first placed at the bottom of the bare
# screen, moves up just enough that it and its title are clear of the
# manager's bar (fluxbox's tool bar, i3's bar), its title still beneath it.
#   panel_later.sh BUILD_DIR SHOTS_DIR     (NOZOS_TEST_WM: the manager that comes later)
set -u
build=$1
shots=$2
later=${NOZOS_TEST_WM:?the manager that starts later}
NOZOS_TEST_WM=
. "$(dirname "$0")/xsession.sh"
: > "$shots/geometry.txt"
geometry() {  # window: sets gx, gy, gw, gh
    eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "gx=" $2+0} /Absolute upper-left Y/ {print "gy=" $2+0}
        /Width:/ {print "gw=" $2+0} /Height:/ {print "gh=" $2+0}')"
}
title_clear() {
    geometry "$title"
    [ $((gy + gh)) -le $((work_y + work_h)) ]
}

printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nCaptionType=161\r\nHour24=1\r\n' > nozos.ini
start_clock "2026-12-21 10:07:00" -N
wait_for 5 xdotool search --onlyvisible --class '^#32772$' || fail "no icon title"
title=$(xdotool search --onlyvisible --class '^#32772$' | head -n 1)
geometry "$icon"
echo "bare: icon at $gx,$gy" >> "$shots/geometry.txt"
first_x=$gx

NOZOS_TEST_WM=$later
start_window_manager
# Its bar is up once the work area says so.
wait_for 5 sh -c '. "$0"; work_area; [ "$work_h" -lt 768 ]' "$(dirname "$0")/../x11/window_manager.sh" ||
    fail "$later left the whole screen to the windows"
work_area
wait_for 10 title_clear || fail "the icon's title at $gy (${gh} high) stays under $later's bar at $((work_y + work_h))"
geometry "$icon"
icon_x=$gx; icon_y=$gy
geometry "$title"
echo "$later: work area ${work_w}x$work_h+$work_x+$work_y; icon at $icon_x,$icon_y; title ${gw}x$gh+$gx+$gy" >> "$shots/geometry.txt"
[ "$icon_x" -eq "$first_x" ] || fail "the icon went across to $icon_x"
near $((gx + gw / 2)) $((icon_x + 18)) && [ "$gy" -ge $((icon_y + 36)) ] || fail "the title at $gx,$gy is not under the icon at $icon_x,$icon_y"
[ $((work_y + work_h - gy - gh)) -le 4 ] || fail "the icon moved further than the bar asks ($((work_y + work_h - gy - gh)) pixels to spare)"
shot after
menu 3  # 閉じる
stop_clock
echo "panel_later ($later): ok"
