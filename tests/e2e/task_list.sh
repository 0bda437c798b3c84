#!/bin/sh
# 切り替え in the icon's menu opens the Task List. On a bare server and
# under twm nobody keeps a list of windows, and the dialog says so (twm is
# left out where it is not installed); under openbox, which
# keeps one, it lists two other programs' windows by their titles (one
# Japanese), and the one picked with the keyboard or a double click
# becomes the active window. The windows are xev's: they take the focus,
# as xclock's do not.
# Screenshots go to SHOTS_DIR.   usage: task_list.sh BUILD_DIR SHOTS_DIR
set -eu
build=$1; shots=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
for tool in openbox xev xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
# The window manager keeps its settings and caches in this run's home.
export HOME="$dir"

wm=""; others=""
stop_desktop() {
    for p in $others $wm; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
    others=""; wm=""
}
trap 'stop_desktop; cleanup' EXIT

# The Task List is 172 × 100 dialog units; its list is at 8,6 (156 × 66),
# its buttons at 22,80 and 90,80 (60 × 14).
open_task_list() {
    menu 4  # 時刻を聞く, 移動, 閉じる, then 切り替え
    find_dialog '^タスク リスト$' 172 100
    # xwininfo gives the place of a window in a manager's frame right.
    dlg_x=$(xwininfo -id "$dlg" | awk '/Absolute upper-left X/ {print $4}')
    dlg_y=$(xwininfo -id "$dlg" | awk '/Absolute upper-left Y/ {print $4}')
}
# Where the selected title is on the screen, as a person sees it: down the
# dialog's middle, past the caption and the dialog's white, the list's
# black edge, then its highlight.
selected_title_at() {
    middle=$((dlg_x + dlg_w / 2))
    import -window root -crop "1x$dlg_h+$middle+$dlg_y" +repage -depth 8 txt:- |
        awk -v x="$middle" -v y="$dlg_y" '
            /#FFFFFF/ { white = 1 }
            /#000000/ && white { edge = 1 }
            /#000080/ && edge { split($1, p, /[,:]/); print x, y + p[2]; exit }'
}
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
is_active() { [ "$(printf '%d' "$(active_window)")" -eq "$1" ]; }
# Whether the list's left edge is drawn: black in a run across it, below
# the note's lines, from dialog unit 2 to 14 at 50 (wide enough for any
# frame around the dialog).
list_frame_shown() {
    import -window root -crop "$((12 * dlg_w / dlu_w))x1+$((dlg_x + 2 * dlg_w / dlu_w))+$((dlg_y + 50 * dlg_h / dlu_h))" \
        +repage -depth 8 -format %c histogram:info:- | grep -q '#000000'
}

# No list, the note instead, and Enter leaves as キャンセル.
says_there_is_no_list() {  # the screenshot's name
    start_clock "2026-12-21 10:07:00" -N
    open_task_list
    shot "$1"
    list_frame_shown && fail "a list where the note should be"
    xdotool key Return
    wait_gone '^タスク リスト$'
    menu 3  # 閉じる: the owner works again
    stop_clock
}

# A bare server, and twm, which keeps no list a program can read.
says_there_is_no_list bare_task_list
if command -v twm >/dev/null 2>&1; then
    twm >"$dir/twm.log" 2>&1 &
    wm=$!
    sleep 0.5
    says_there_is_no_list twm_task_list
    stop_desktop
fi

# openbox, and two windows to switch between: the first with an ASCII
# title, the second named in Japanese, as UTF-8 programs name themselves.
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
wait_for 5 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
xev -name first-window -geometry 200x120+40+40 >/dev/null &
others="$!"
wait_for 5 xdotool search --name '^first-window$' || fail "no first window"
first=$(xdotool search --name '^first-window$' | head -n 1)
xev -name second-window -geometry 200x120+300+40 >/dev/null &
others="$others $!"
wait_for 5 xdotool search --name '^second-window$' || fail "no second window"
second=$(xdotool search --name '^second-window$' | head -n 1)
LC_ALL=C.UTF-8 xprop -id "$second" -f _NET_WM_NAME 8u -set _NET_WM_NAME "二番目のウィンドウ"

start_clock "2026-12-21 10:07:00" -N
open_task_list
shot openbox_task_list
list_frame_shown || fail "no list"
xdotool key Down Return  # the second title
wait_gone '^タスク リスト$'
wait_for 5 is_active "$second" || fail "the second window is not active: $(active_window)"
shot openbox_second_active

open_task_list
# A double click on the first title, the one selected when it opens.
set -- $(selected_title_at)
[ $# -eq 2 ] || fail "no title is selected"
xdotool mousemove "$1" $(($2 + 4)) click --repeat 2 --delay 80 1
shot openbox_first_active
wait_gone '^タスク リスト$'
wait_for 5 is_active "$first" || fail "the first window is not active: $(active_window)"

# キャンセル switches to nothing.
open_task_list
xdotool key Escape
wait_gone '^タスク リスト$'
sleep 0.3
is_active "$first" || fail "Esc changed the active window: $(active_window)"
menu 3
stop_clock
echo "task list: ok"
