#!/bin/sh
# Every settings dialog opened from the icon's menu and used with the mouse
# and the keyboard: the interval (15分 with きんこん), its help button (the
# viewer opens at the interval topic and goes with the dialog's OK), the
# other settings (the time drawn into the icon, the volume dialog), the
# About box, and help from the menu, which goes when the clock ends.
# Screenshots go to SHOTS_DIR.   usage: settings_dialogs.sh BUILD_DIR SHOTS_DIR
set -eu
build=$1; shots=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
command -v python3 >/dev/null 2>&1 || { echo "python3 missing: skipped"; exit 77; }

viewer_window() { xdotool search --onlyvisible --class '^WinHelpViewer$' | head -n 1; }
has_viewer() { [ -n "$(viewer_window)" ]; }
no_viewer() { [ -z "$(viewer_window)" ]; }
viewer_pid() { xprop -id "$(viewer_window)" _NET_WM_PID | sed 's/.* = //'; }
ended() { ! ps -o stat= -p "$1" | grep -qv Z; }  # gone, or a zombie not yet reaped
capture_viewer() {  # png
    wait_for 5 has_viewer || fail "no help viewer"
    sleep 0.5  # its topic laid out and drawn
    import -window "$(viewer_window)" "$1"
}
# What the viewer shows for a request, made by the viewer alone.
reference_view() {  # request, png
    python3 "$here/help_view.py" ./winhelp nozo.hlp "$1" &
    helper=$!
    capture_viewer "$2"
    kill "$helper"; wait "$helper" || true
    wait_for 5 no_viewer || fail "the reference viewer stays"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nCaptionType=161\r\nHour24=1\r\n' > nozos.ini
reference_view "context 3000" interval_topic.png
reference_view index help_index.png
same_picture interval_topic.png help_index.png && fail "the interval topic looks like the index"

start_clock "2026-12-21 10:07:00" -N

# インターバル設定: 15分 and きんこん by mouse, OK by the Enter key (its default button).
menu 11
find_dialog '^インターバルの設定$' 245 137
click_control 144 16 28 8   # 15分
click_control 8 108 48 8    # きんこん
shot interval_dialog
xdotool key Return
wait_gone '^インターバルの設定$'
ini_has IntervalTime=15 TimeSound=2 || fail "the interval is not saved"

# Its help button opens the viewer at the interval topic; OK closes both.
menu 11
find_dialog '^インターバルの設定$' 245 137
click_control 196 96 40 16  # ヘルプ
capture_viewer "$shots/interval_help.png"
same_picture "$shots/interval_help.png" interval_topic.png || fail "the viewer does not show the interval topic"
viewer=$(viewer_pid)
# The viewer may stand over the dialog: bring the dialog up, as a user
# would by clicking on what shows of it, and press OK (the viewer keeps
# the keyboard).
xdotool windowraise "$dlg"
sleep 0.2
click_control 196 8 40 16   # OK
wait_gone '^インターバルの設定$'
wait_for 5 no_viewer || fail "the viewer stays after the dialog's OK"
wait_for 5 ended "$viewer" || fail "the viewer process runs on"

# その他の設定: the time into the icon; the volume dialog on the way.
menu 12
find_dialog '^その他の設定$' 276 120
click_control 144 51 124 10  # アイコンに時刻を表示(ﾀｲﾄﾙ無し)
wait_for 2 sh -c "! xdotool search --onlyvisible --class '^#32772$'" || fail "the icon title stays"
xdotool key Return           # no default button here: Enter closes nothing
sleep 0.3
xdotool search --onlyvisible --name '^その他の設定$' >/dev/null || fail "Enter closed その他の設定"
shot options_dialog
click_control 144 78 56 14   # 音量調整
find_dialog '^音量の調整$' 132 68
click_control 8 4 92 9       # 音量の自動設定をする
click_control 8 28 8 8       # the scroll bar's left arrow, twice: 10 to 08
click_control 8 28 8 8
shot volume_dialog
xdotool key Return           # OK, its default button
wait_gone '^音量の調整$'
find_dialog '^その他の設定$' 276 120
click_control 140 98 40 14   # OK
wait_gone '^その他の設定$'
ini_has CaptionType=163 SetVolume=1 WaveVolume=8 || fail "the other settings are not saved"
xdotool search --onlyvisible --class '^#32772$' >/dev/null && fail "the icon title came back"

# のぞについて: from the menu the About box stays until 了解; Escape does nothing.
menu 13
wait_for 5 has_about_box || fail "no About box"
measure_dialog "$(about_box)" 184 90 uncaptioned
sleep 2.5  # longer than it shows at start-up
xdotool key Escape
sleep 0.3
has_about_box || fail "the About box went by itself or by Escape"
shot about_box
click_control 8 72 76 12     # 了解
wait_for 5 no_about_box || fail "了解 leaves the About box open"

# ヘルプ from the menu: the index; ending the clock ends the viewer.
menu 14
capture_viewer "$shots/menu_help.png"
same_picture "$shots/menu_help.png" help_index.png || fail "the menu's help is not the index"
viewer=$(viewer_pid)
# A drag on its own frame's corner sizes it, where a manager sizes windows
# (_NET_WM_MOVERESIZE); the manager adds no frame of its own.
unframed "$(viewer_window)" || fail "the viewer is framed: $(xwininfo -tree -id "$(viewer_window)")"
if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_MOVERESIZE; then
    eval "$(xdotool getwindowgeometry --shell "$(viewer_window)")"
    before=${WIDTH}x$HEIGHT
    xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) mousedown 1
    for step in 1 2 3 4 5; do sleep 0.05; xdotool mousemove $((X + WIDTH - 2 + step * 10)) $((Y + HEIGHT - 2 + step * 8)); done
    xdotool mouseup 1
    sized() { [ "$(size_of "$(viewer_window)")" = "$((${before%x*} + 50))x$((${before#*x} + 40))" ]; }
    wait_for 5 sized || fail "the corner drag made the viewer $(size_of "$(viewer_window)") from $before"
fi
menu 3  # 閉じる
stop_clock
wait_for 5 no_viewer || fail "the viewer stays after the clock ended"
wait_for 5 ended "$viewer" || fail "the viewer process runs on"
echo "settings_dialogs: ok"
