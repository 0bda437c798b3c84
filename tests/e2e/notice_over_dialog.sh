#!/bin/sh
# The alarm notice and the clock's own dialogs, on a bare server and under
# openbox. The system menu of その他の設定 greys what a dialog cannot do
# (its mnemonics then do nothing), and a double click on its box closes it. A looping alarm that rings while
# その他の設定 is open shows its notice over it with the keyboard, and
# Enter presses its OK. A box that opens while the next alarm's notice is
# open (セットする in アラーム３) stays above the notice, which pulls itself
# forward every second, and keeps the keyboard: Enter answers it.
#   notice_over_dialog.sh BUILD_DIR SHOTS_DIR
set -u
build=$1; shots=$2
. "$(dirname "$0")/xsession.sh"

above() { [ "$(topmost_of_two "$1" "$2")" = "$(printf '0x%x' "$1")" ]; }
focused_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
stops() { grep -c ' -$' sound.log || true; }
more_stops() { [ "$(stops)" -gt "$1" ]; }
# The product boxes other than the window given.
other_product_box() {
    for w in $(xdotool search --onlyvisible --class '^#32770$'); do
        [ "$w" != "$1" ] && [ "$(xdotool getwindowname "$w")" = "Nozo Clock･S" ] && echo "$w"
    done | tail -n 1
}
has_other_product_box() { [ -n "$(other_product_box "$1")" ]; }

# Alarms 1 and 2 at 10:59 and 11:00, each a looping file with its notice.
make_wave "$HOME/ring.wav"
{
    printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\n'
    for n in 1 2; do
        printf 'AlarmEnable%d=1\r\nAlarmHour%d=%d\r\nAlarmMin%d=%d\r\nAlarmSound%d=120\r\nAlarmLoop%d=1\r\n' \
            "$n" "$n" $((9 + n)) "$n" $(((59 + n - 1) % 60)) "$n" "$n"
        printf 'AlarmPopup%d=310\r\nAlarmWaveFileN%d=C:\\ring.wav\r\n' "$n" "$n"
    done
} > nozos.ini
start_clock "2026-12-21 10:58:48" -N

# その他の設定: its system menu, opened with a click on its box.
menu 12
find_dialog '^その他の設定$' 276 120
options=$dlg
xdotool mousemove $((X + 10)) $((Y + 12)) click 1
wait_for 5 xdotool search --onlyvisible --class '^#32768$' || fail "no system menu on the dialog's box"
sleep 0.3
shot dialog_system_menu
before=$(xwininfo -id "$options" | grep -e Width -e Height)
xdotool key n  # アイコン化, greyed: nothing
sleep 0.3
xdotool key x  # 最大表示, greyed
sleep 0.3
xdotool key Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --class '^#32768$'" || fail "the menu stays"
sleep 0.3
viewable "$options" || fail "その他の設定 was made an icon"
[ "$(xwininfo -id "$options" | grep -e Width -e Height)" = "$before" ] || fail "その他の設定 changed its size"

wait_for 20 has_product_box || fail "no notice by 10:59"
notice=$(product_box)
wait_for 5 grep -q 'ring.wav$' sound.log || fail "the alarm does not ring: $(cat sound.log)"
sleep 1.5
shot notice_over_options
above "$notice" "$options" || fail "the notice is not above その他の設定"
focused_on "$notice" || fail "the notice does not have the keyboard"
stopped=$(stops)
xdotool key Return
wait_for 5 no_product_box || fail "Enter on the notice leaves it open"
wait_for 2 more_stops "$stopped" || fail "Enter stopped no sound: $(cat sound.log)"
xdotool search --onlyvisible --name '^その他の設定$' >/dev/null || fail "その他の設定 went with the notice"

# A double click on the dialog's box closes it, as Cancel would.
xdotool mousemove $((X + 10)) $((Y + 12)) click --repeat 2 --delay 120 1
wait_gone '^その他の設定$'
sleep 0.6  # no double click with what follows
menu 3  # 閉じる
stop_clock

# Again ten seconds before 11:00.
start_clock "2026-12-21 10:59:50" -N
wait_for 20 has_product_box || fail "no notice by 11:00"
notice=$(product_box)
menu 7  # アラーム３
find_dialog '^アラーム 3 のセット（セットされていません）$' 268 142
sleep 1.5
above "$dlg" "$notice" || fail "the notice covered the alarm dialog opened after it"
click_control 216 8 44 16  # セットする
wait_for 5 has_other_product_box "$notice" || fail "no box after セットする"
box=$(other_product_box "$notice")
sleep 2.5  # the notice pulls itself forward twice
shot box_over_notice
above "$box" "$notice" || fail "the notice covered the box"
focused_on "$box" || fail "the box does not have the keyboard: $(xdotool getwindowfocus), box $box, notice $notice, alarm dialog $dlg"
xdotool key Return
wait_for 5 sh -c "[ -z \"\$(xdotool search --onlyvisible --class '^#32770$' | grep -x '$box')\" ]" ||
    fail "Enter did not answer the box"
xdotool search --onlyvisible --class '^#32770$' | grep -qx "$notice" || fail "the box's Enter closed the notice"

menu 3  # 閉じる
stop_clock
echo "notice_over_dialog: ok"
