#!/bin/sh
# A window manager that starts after the clock (a session that starts its
# programs first) gets the icon as if it had been there from the start:
# made again, managed, without a frame of the manager's; and one that leaves
# gives it back to the bare display. The icon looks the same throughout.
#   manager_later.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
command -v openbox >/dev/null 2>&1 || { echo "openbox missing: skipped"; exit 77; }
NOZOS_TEST_WM=
. "$(dirname "$0")/xsession.sh"

# The icon on the screen is override-redirect ("yes") or the manager's ("no").
redirect_is() {
    icon=$(xdotool search --onlyvisible --class '^Nozo Clock' | head -n 1)
    [ -n "$icon" ] && xwininfo -id "$icon" | grep -q "Override Redirect State: $1"
}
managed() { redirect_is no && xprop -id "$icon" WM_STATE | grep -q 'window state: Normal'; }
icon_shot() {
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    import -window root -crop 36x36+"$X"+"$Y" "$shots/$1.png"
}

printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=0\r\nCaptionType=161\r\n' > nozos.ini
start_clock "2026-12-21 10:07:00" -N
wait_for 5 redirect_is yes || fail "no icon bypassing the display's absent manager"
icon_shot before

NOZOS_TEST_WM=openbox
start_window_manager
wait_for 5 managed || fail "the icon stayed as it was made for no manager"
unframed "$icon" || fail "the manager framed the icon"
icon_shot managed

stop_window_manager
wait_for 5 redirect_is yes || fail "the icon stayed the gone manager's"
icon_shot after

colours=$(convert "$shots/before.png" -format %k info:)
[ "$colours" -gt 8 ] || fail "no face in the icon ($colours colours)"
for name in managed after; do
    [ "$(compare -metric AE "$shots/before.png" "$shots/$name.png" null: 2>&1)" = 0 ] || fail "the icon looks different $name"
done
menu 3  # 閉じる
stop_clock
echo "manager_later: ok"
