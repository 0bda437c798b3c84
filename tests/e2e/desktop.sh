#!/bin/sh
# The clock on an X desktop, as a person uses it: its icon and title are
# there to be found, a click opens its system menu, 時刻を聞く speaks, the
# hold item toggles, a drag moves the icon, the position is saved at exit
# and restored at the next start, and 閉じる ends it.
set -eu
nozos=$1
command -v xdotool >/dev/null || { echo "xdotool missing: skipped"; exit 77; }
. "$(dirname "$0")/../x11/xvfb.sh"
dir=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
    stop_xvfb
    remove_xvfb_dir
    rm -rf "$dir"
}
trap cleanup EXIT
start_xvfb || exit 1

cp "$nozos" "$dir/nozos"
mkdir -m 700 "$dir/run"
cd "$dir"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nRestorePosition=1\r\nCaptionType=161\r\nHour24=1\r\n' > nozos.ini
mkdir -p "$dir/home"
export HOME="$dir/home" NOZOS_AUDIO=null NOZOS_SOUND_LOG="$dir/sound.log" XDG_RUNTIME_DIR="$dir/run" NOZOS_SCALE=1
unset XDG_CONFIG_HOME

wait_for() {  # seconds, command...
    limit=$1; shift
    i=0
    while ! "$@" >/dev/null 2>&1; do i=$((i + 1)); [ $i -le $((limit * 20)) ] || return 1; sleep 0.05; done
}
start_clock() {
    NOZOS_FAKE_TIME="2026-12-21 10:07:00" ./nozos -N &
    pid=$!
    wait_for 5 xdotool search --classname '^nozos$' || { echo "no window of the clock"; exit 1; }
    # The icon title follows the icon a moment later (later still in a
    # sanitizer build).
    wait_for 5 xdotool search --class '^#32772$' || { echo "no icon title"; exit 1; }
    icon=$(xdotool search --class '^Nozo Clock' | head -n 1)
    title=$(xdotool search --class '^#32772$' | head -n 1)
    [ -n "$icon" ] && [ -n "$title" ] || { echo "icon $icon, title $title"; exit 1; }
}
menu() {  # the number of Down presses to the item, from a click on the icon
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + 18)) $((Y + 18)) click 1
    wait_for 5 xdotool search --onlyvisible --class '^#32768$' || { echo "no menu"; exit 1; }
    sleep 0.1
    n=0; while [ $n -lt "$1" ]; do xdotool key Down; n=$((n + 1)); done
    xdotool key Return
    # The command runs once the menu has gone.
    wait_for 5 no_menu || { echo "the menu stays"; exit 1; }
    sleep 0.1
}
no_menu() { ! xdotool search --onlyvisible --class '^#32768$'; }
# The icon where a drag up and to the right took it (the clock may still
# be busy with the command before, saving the settings), and once there,
# where it stays for a fifth of a second.
icon_dragged_away() {
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    [ "$X" -gt 300 ] && [ "$Y" -lt 400 ]
}
icon_at_rest() {
    before=$(xdotool getwindowgeometry --shell "$icon")
    sleep 0.2
    [ "$(xdotool getwindowgeometry --shell "$icon")" = "$before" ]
}

start_clock
xprop -id "$icon" _NET_WM_PID WM_CLASS _NET_WM_STATE | grep -q "_NET_WM_PID(CARDINAL) = $pid" || { echo "icon hints:"; xprop -id "$icon"; exit 1; }
xprop -id "$icon" _NET_WM_STATE | grep -q SKIP_TASKBAR || { echo "icon shows in the task bar"; exit 1; }
xprop -id "$title" _NET_WM_NAME | grep -q '"10:07"' || { echo "title:"; xprop -id "$title" _NET_WM_NAME; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$icon")"
[ "$WIDTH" -eq 36 ] && [ "$HEIGHT" -eq 36 ] || { echo "icon is ${WIDTH}x$HEIGHT"; exit 1; }
# A desktop icon under any manager: no frame of its, and the title on the screen.
unframed "$icon" && unframed "$title" || { echo "framed:"; xwininfo -tree -id "$icon"; xwininfo -tree -id "$title"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$title")"
[ $((Y + HEIGHT)) -le 768 ] || { echo "the title is off the screen at $X,$Y"; exit 1; }

# 時刻を聞く, the menu's first item.
menu 1
wait_for 10 grep -q " WCLK_DESU$" sound.log || { echo "no phrase:"; cat sound.log; exit 1; }
grep -q " WCLK10H$" sound.log && grep -q " WCLK07M$" sound.log || { echo "wrong phrase:"; cat sound.log; exit 1; }

# 全アラームの保留 is the tenth item: 時刻を聞く, Move, Close, Switch To and five alarms come first.
menu 10

# A drag moves the icon.
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + 18)) $((Y + 18))
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4 5 6; do sleep 0.05; xdotool mousemove $((X + 18 + step * 60)) $((Y + 18 - step * 70)); done
xdotool mouseup 1
wait_for 5 icon_dragged_away || { echo "the drag left the icon at $X,$Y"; exit 1; }
wait_for 5 icon_at_rest || { echo "the icon does not come to rest"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$icon")"
moved_x=$X; moved_y=$Y

# 閉じる is the third item, after 時刻を聞く and 移動.
menu 3
status=0; wait "$pid" || status=$?; pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
grep -q "^EnableAllAlarm=0" nozos.ini || { echo "alarms not held:"; cat nozos.ini; exit 1; }
grep -q "^IconPosX=$moved_x" nozos.ini && grep -q "^IconPosY=$moved_y" nozos.ini || {
    echo "position $moved_x,$moved_y not saved:"; grep IconPos nozos.ini; exit 1; }

start_clock
eval "$(xdotool getwindowgeometry --shell "$icon")"
[ "$X" -eq "$moved_x" ] && [ "$Y" -eq "$moved_y" ] || { echo "restored at $X,$Y, not $moved_x,$moved_y"; exit 1; }
echo "desktop: ok"
