#!/bin/sh
# An alarm set through its dialog with the mouse and the keyboard, a minute
# ahead: hour and minute typed, 月～金 chosen in the weekday list, a .WAV
# file found in the browser by a name typed without its extension, then the
# beeps with a notice window. セットする confirms and saves it; at the
# minute the notice comes with three beeps, and Enter closes it and stops
# the sound. Screenshots of the dialog, the browser and the notice go to
# SHOTS_DIR.   usage: alarm_dialog.sh BUILD_DIR SHOTS_DIR
set -eu
build=$1; shots=$2
. "$(dirname "$0")/xsession.sh"

stops() { grep -c ' -$' sound.log || true; }  # requests to stop all sound
more_stops() { [ "$(stops)" -gt "$1" ]; }

make_wave CHIME.WAV
make_wave other.wav
# The time in the icon title tells the minute; no interval sound.
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nCaptionType=161\r\nHour24=1\r\n' > nozos.ini
# A Monday, twenty seconds before 10:59.
start_clock "2026-12-21 10:58:40" -N
title_text | grep -q "10:58" || fail "icon title: $(title_text)"

menu 5  # アラーム１
find_dialog '^アラーム 1 のセット（セットされていません）$' 268 142
unit_x=$dlg_x; unit_y=$dlg_y; unit_w=$dlg_w; unit_h=$dlg_h
shot alarm_dialog
# Its own caption says which alarm it is: no frame of a manager's covers
# it, and no manager's minimize loses it or the icon.
unframed "$dlg" || fail "the alarm dialog is framed: $(xwininfo -tree -id "$dlg")"
unframed "$icon" || fail "the icon is framed: $(xwininfo -tree -id "$icon")"
offers_no_minimize "$dlg" || fail "the alarm dialog offers to minimize: $(xprop -id "$dlg" _MOTIF_WM_HINTS)"
xdotool windowminimize "$dlg"
sleep 0.3
wait_for 5 viewable "$dlg" || fail "the alarm dialog stays minimized"
wait_for 5 viewable "$icon" || fail "the icon stays minimized with its dialog"
# A drag on its caption moves it (the manager's move where one runs), and
# the clicks after land where it went.
xdotool mousemove $((dlg_x + 60)) $((dlg_y - 10)) mousedown 1
for step in 1 2 3 4 5; do sleep 0.05; xdotool mousemove $((dlg_x + 60 + step * 8)) $((dlg_y - 10 + step * 6)); done
xdotool mouseup 1
wait_for 5 test "$(xdotool getwindowgeometry --shell "$dlg" | grep '^X=')" = "X=$((dlg_x - 4 + 40))" ||
    fail "the caption drag left the dialog at $(xdotool getwindowgeometry "$dlg")"
measure_dialog "$dlg" 268 142
unit_x=$dlg_x; unit_y=$dlg_y
# While it runs, a click on the icon opens no menu for a second one: it
# brings this one forward.
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + 18)) $((Y + 18)) click 1
sleep 0.4
[ -z "$(xdotool search --onlyvisible --class '^#32768$')" ] || fail "the icon opened its menu under its dialog"
[ "$(xdotool search --onlyvisible --name '^アラーム 1 のセット' | wc -l)" -eq 1 ] || fail "a second alarm dialog"
# The dialog brought forward takes the keyboard back; give a loaded
# machine the time to deliver that before the fields are typed into.
sleep 1
type_into 48 12 12 12 10   # hour
type_into 76 12 12 12 59   # minute
click_control 60 56 37 12  # the weekday list drops; 月～金 is the last but two
xdotool key End Up Up Return

click_control 116 20 32 12  # .WAV
click_control 152 20 48 12  # 参照
find_dialog '^ファイルの参照$' 148 102
shot file_browser
type_into 36 4 108 12 chime  # the default extension finds CHIME.WAV
xdotool key Return
wait_gone '^ファイルの参照$'

find_dialog '^アラーム 1 のセット' 268 142
shot alarm_dialog_filled
click_control 116 52 68 12   # アラーム音, the beeps
click_control 116 104 88 8   # ウインドウを表示
title_text | grep -q "10:58" || fail "too slow: the alarm minute came before セットする"
click_control 216 8 44 16    # セットする
wait_for 5 has_product_box || fail "no box after セットする"
unframed "$(product_box)" || fail "the message box is framed"
xdotool search --onlyvisible --name '^アラーム 1 のセット' >/dev/null && fail "the alarm dialog stays on the screen behind its box"
shot alarm_set_box
xdotool key Return
wait_for 5 no_product_box || fail "the box stays after Return"
wait_gone '^アラーム 1 のセット'

ini_has AlarmEnable1=1 AlarmHour1=10 AlarmMin1=59 AlarmDayOrWeek1=340 AlarmWeek1=9 AlarmSound1=121 AlarmPopup1=310 AlarmLoop1=0 ||
    fail "alarm 1 not saved as set"
tr -d '\r' < nozos.ini | grep -q '^AlarmWaveFileN1=Z:\\.*\\CHIME\.WAV$' || fail "the browsed file is not kept: $(grep AlarmWaveFileN1 nozos.ini)"
grep -q WPIPIPI sound.log && fail "beeps before the minute: $(cat sound.log)"

# The minute: the notice (dialog 7, 148 × 48 units) and the beeps, three times.
wait_for 25 has_product_box || fail "no notice by 10:59:05"
title_text | grep -q "10:59" || fail "notice before the minute: the title shows $(title_text)"
measure_dialog "$(product_box)" 148 48
near "$dlg_w" $((148 * unit_w / 268)) && near "$dlg_h" $((48 * unit_h / 142)) ||
    fail "the notice is ${dlg_w}x$dlg_h, not dialog 7"
wait_for 5 sounds_heard 3 WPIPIPI || fail "not three beeps: $(cat sound.log)"
shot notice
unframed "$dlg" || fail "the notice is framed"
offers_no_minimize "$dlg" || fail "the notice offers to minimize: $(xprop -id "$dlg" _MOTIF_WM_HINTS)"
sleep 1.2  # a notice never closes by itself
[ "$(product_box)" = "$dlg" ] || fail "the notice went by itself"
stopped=$(stops)
# A manager leaves the keyboard where it was until the notice is clicked
# (on its caption, which presses nothing).
if [ -n "${NOZOS_TEST_WM:-}" ]; then
    xdotool mousemove $((dlg_x + dlg_w / 2)) $((dlg_y - 10)) click 1
    sleep 0.3
fi
xdotool key Return
wait_for 5 no_product_box || fail "Return leaves the notice open"
wait_for 2 more_stops "$stopped" || fail "closing the notice stopped no sound: $(cat sound.log)"

menu 3  # 閉じる
stop_clock

# The weekday list's field is as wide as its template (60 to 97 units), so
# that 月～金 fits: the top line of its black frame reaches its right end.
top=$((unit_y + 56 * unit_h / 142)); right=$((unit_x + 97 * unit_w / 268 - 2))
for x in $((right - 6)) $((right - 3)) "$right"; do
    colour=$(convert "$shots/alarm_dialog_filled.png" -crop 1x1+$x+$top -format '%[hex:p{0,0}]' info:)
    [ "$colour" = 000000 ] || fail "the weekday list's field ends short of its template width (no frame at $x,$top)"
done
echo "alarm_dialog: ok"
