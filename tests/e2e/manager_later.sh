#!/bin/sh
# A window manager that starts after the clock (a session that starts its
# programs first) gets an open dialog as if it had been there from the
# start: made again, managed, without a frame of the manager's; and one that
# leaves gives it back to the bare display. The icon, a desktop object, is
# no manager's: it stays where it is and looks the same throughout.
#   manager_later.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
command -v openbox >/dev/null 2>&1 || { echo "openbox missing: skipped"; exit 77; }
NOZOS_TEST_WM=
. "$(dirname "$0")/xsession.sh"

# A window on the screen is override-redirect ("yes") or the manager's ("no").
redirect_is() {  # window, yes or no
    [ -n "$1" ] && xwininfo -id "$1" | grep -q "Override Redirect State: $2"
}
managed() { redirect_is "$1" no && xprop -id "$1" WM_STATE | grep -q 'window state: Normal'; }
visible_icon() { xdotool search --onlyvisible --class '^Nozo Clock' | head -n 1; }
icon_shot() {
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    echo "$1: icon at $X,$Y" >> "$shots/geometry.txt"
    import -window root -crop 36x36+"$X"+"$Y" "$shots/$1.png"
}
about_managed() { managed "$(about_box)"; }
about_unmanaged() { redirect_is "$(about_box)" yes; }

printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=0\r\nCaptionType=161\r\n' > nozos.ini
: > "$shots/geometry.txt"
start_clock "2026-12-21 10:07:00" -N
redirect_is "$icon" yes || fail "the icon is not a desktop object of its own"
icon_shot before
place=$(xwininfo -id "$icon" | grep Absolute)
menu 13  # のぞについて
wait_for 5 about_unmanaged || fail "no About box bypassing the display's absent manager"

# The icon stays the clock's own: neither made again nor framed nor moved.
NOZOS_TEST_WM=openbox
start_window_manager
wait_for 5 about_managed || fail "the About box stayed as it was made for no manager"
unframed "$(about_box)" || fail "the manager framed the About box"
xprop -id "$(about_box)" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the About box, without a name, asks for a task bar button"
[ "$(visible_icon)" = "$icon" ] && redirect_is "$icon" yes || fail "the icon was handed to the manager"
unframed "$icon" || fail "the manager framed the icon"
[ "$(xwininfo -id "$icon" | grep Absolute)" = "$place" ] || fail "the manager moved the icon"
icon_shot managed

stop_window_manager
wait_for 5 about_unmanaged || fail "the About box stayed the gone manager's"
[ "$(visible_icon)" = "$icon" ] || fail "the icon was made again"
icon_shot after
xdotool key Return
wait_for 5 no_about_box || fail "the About box stays"

colours=$(convert "$shots/before.png" -format %k info:)
[ "$colours" -gt 8 ] || fail "no face in the icon ($colours colours)"
for name in managed after; do
    [ "$(compare -metric AE "$shots/before.png" "$shots/$name.png" null: 2>&1)" = 0 ] || fail "the icon looks different $name"
done
menu 3  # 閉じる
stop_clock
echo "manager_later: ok"
