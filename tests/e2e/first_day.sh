#!/bin/sh
# A new user's first day: no nozos.ini. The first start shows the About box
# for about two seconds; the user sets the interval to 15分 with the chime,
# sets alarm 1, has the time drawn into the icon, and quits from the menu.
# The next start finds it all as it was left: in nozos.ini, in the icon
# (the time drawn into it, no icon title), in the menu (alarm 1 checked),
# and in the chime at the next quarter hour.
# Screenshots go to SHOTS_DIR.   usage: first_day.sh BUILD_DIR SHOTS_DIR
set -eu
build=$1; shots=$2
. "$(dirname "$0")/xsession.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The bottom rows of the icon, where the time is drawn: the plain face
# looks the same there from frame to frame (its eyes move above).
icon_band() {  # png of the icon, png of its band
    import -window "$icon" "$1"
    convert "$1" -crop 36x12+0+24 +repage "$2"
}
# The open system menu, as a picture.
menu_picture() {  # png
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + 18)) $((Y + 18)) click 1
    wait_for 5 xdotool search --onlyvisible --class '^#32768$' || fail "no menu"
    sleep 0.3
    import -window "$(xdotool search --onlyvisible --class '^#32768$' | head -n 1)" "$1"
    cp "$1" "$shots/"
    xdotool key Escape
    wait_for 5 sh -c "! xdotool search --onlyvisible --class '^#32768$'" || fail "the menu stays"
    sleep 0.6  # the next click on the icon is not a double click
}

# No nozos.ini: a new user.
started=$(now_ms)
start_clock "2026-12-21 08:40:00"
wait_for 5 has_about_box || fail "no About box at the first start"
shown=$(now_ms)
shot first_start
wait_for 5 no_about_box || fail "the About box stays"
lasted=$(($(now_ms) - shown))
[ "$lasted" -ge 1200 ] && [ "$lasted" -le 3500 ] || fail "the About box showed for $lasted ms (shown $((shown - started)) ms after the start)"
[ -e nozos.ini ] || fail "no nozos.ini written at the start"
icon_band plain_icon.png plain_band.png
menu_picture menu_before.png

# インターバル設定: 15分, きんこん, OK.
menu 11
find_dialog '^インターバルの設定$' 245 137
click_control 144 16 28 8
click_control 8 108 48 8
click_control 196 8 40 16
wait_gone '^インターバルの設定$'

# アラーム１ at 7:30, every day, with the beeps and a notice window.
menu 5
find_dialog '^アラーム 1 のセット（セットされていません）$' 268 142
type_into 48 12 12 12 7
type_into 76 12 12 12 30
click_control 216 8 44 16
wait_for 5 has_product_box || fail "no box after セットする"
xdotool key Return
wait_gone '^アラーム 1 のセット'

# その他の設定: アイコンに時刻を表示(ﾀｲﾄﾙ無し), OK.
menu 12
find_dialog '^その他の設定$' 276 120
click_control 144 51 124 10
click_control 140 98 40 14
wait_gone '^その他の設定$'

menu 3  # 閉じる
stop_clock
ini_has IntervalTime=15 TimeSound=2 CaptionType=163 AlarmEnable1=1 AlarmHour1=7 AlarmMin1=30 AlarmSound1=121 AlarmPopup1=310 AlarmWeek1=0 ||
    fail "the day's settings are not in nozos.ini"

# The next morning, shortly before a quarter hour.
start_clock "2026-12-22 09:14:52"
wait_for 5 has_about_box || fail "no About box at the second start"
wait_for 5 no_about_box || fail "the About box stays"
ini_has IntervalTime=15 TimeSound=2 CaptionType=163 AlarmEnable1=1 || fail "the second start lost settings"
sleep 1  # a new second draws the time
xdotool search --onlyvisible --class '^#32772$' >/dev/null && fail "the icon title shows though the time is in the icon"
cp plain_icon.png "$shots/"
icon_band "$shots/time_icon.png" time_band.png
changed=$(compare -metric AE plain_band.png time_band.png null: 2>&1 || true)
[ "$changed" -ge 80 ] || fail "no time in the icon: $changed pixels at its foot differ from the plain face's"
shot second_start

# Alarm 1's check mark: the menu differs from the first day's only in the
# check mark column, left of the items' text.
menu_picture menu_after.png
changed=$(convert menu_before.png menu_after.png -compose difference -composite -trim -format '%[fx:page.x] %[fx:page.y] %w %h' info:)
set -- $changed
[ "$3" -gt 1 ] || fail "the menu looks as before: no check mark"
[ $(($1 + $3)) -le 16 ] || fail "the menu changed beyond the check mark column: $changed"

wait_for 12 grep -q ' WKINKON$' sound.log || fail "no chime at 09:15: $(cat sound.log)"
at=$(grep ' WKINKON$' sound.log | head -n 1 | cut -d' ' -f1)
[ "$at" -ge 6000 ] || fail "the chime came $at ms after the start, before the quarter hour"
menu 3
stop_clock
echo "first_day: ok"
