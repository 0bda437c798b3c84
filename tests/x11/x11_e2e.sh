#!/bin/sh
# The demo program on a real X server, used as a user and a script would:
# its icon found by class, its hints read with xprop, its pixels read from
# a screenshot; a click opens the system menu, a key or a click chooses in
# it, a drag moves the icon, a double and a right click reach the program,
# a message box is answered from the keyboard, typed Japanese arrives in
# code page 932, and the end of the server closes the program cleanly.
#
#   x11_e2e.sh DEMO_PROGRAM SCRATCH_DIRECTORY
set -u
DEMO=$1
WORK=$2
. "$(dirname "$0")/xvfb.sh"

for tool in xdotool xprop xwininfo import convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing"; exit 1; }
done
mkdir -p "$WORK"
cd "$WORK" || exit 1
rm -f app.log app.err shot.png

APP=
cleanup() {
    [ -n "$APP" ] && kill "$APP" 2>/dev/null
    stop_xvfb
    remove_xvfb_dir
}
trap cleanup EXIT

failures=0
check() {
    what=$1
    shift
    if "$@"; then echo "ok - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}
# Waits up to five seconds for the program to have written a line.
said() {
    for _ in $(seq 100); do
        grep -q -- "$1" app.log 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}
said_count() { [ "$(grep -c -- "$1" app.log)" -ge "$2" ]; }
# Runs a check again until it holds, for up to five seconds.
eventually() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
geometry() { xwininfo -id "$1" | awk -v k="$2" -F: '$1 ~ k {gsub(/ /, "", $2); print $2}'; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
shoot() { import -window root shot.png; }
pixel() { convert shot.png -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
# Whether a part of the screenshot holds any pixel of a colour.
has_colour() { convert shot.png -crop "$3x$4+$1+$2" +repage -depth 8 -format %c histogram:info:- | grep -q "$5"; }
prop() { xprop -id "$1" "$2"; }
menu_window() { xdotool search --class '#32768' 2>/dev/null | head -n 1; }
not_viewable() { ! viewable "$1"; }
no_open_menu() { m=$(menu_window); [ -z "$m" ] || not_viewable "$m"; }
lacks_colour() { ! has_colour "$@"; }
said_in_order() { grep -A1 -- "$1" app.log | grep -q -- "$2"; }
not_said() { ! grep -q -- "$1" app.log; }
has_prop() { xprop -id "$1" "$2" | grep -q -- "$3"; }
ended() { ! kill -0 "$1" 2>/dev/null; }
menu_shown() { m=$(menu_window); [ -n "$m" ] && viewable "$m"; }
# The open menu's window, once it is on the screen and drawn.
wait_menu() {
    eventually menu_shown
    sleep 0.2
    menu_window
}

start_xvfb || exit 1
NOZOS_SCALE=1 "$DEMO" -w >app.log 2>app.err &
APP=$!
said ready || { echo "FAIL: the program did not start"; cat app.err; exit 1; }

ICON=$(xdotool search --sync --class '^DemoClock$' | head -n 1)
TITLE=$(xdotool search --class '^#32772$' | head -n 1)
check "the icon and its title are X windows" test -n "$ICON" -a -n "$TITLE"
check "both on the screen" eventually viewable "$ICON"
eventually viewable "$TITLE"

# --- Hints -------------------------------------------------------------------
check "WM_CLASS is the module and the window class" has_prop "$ICON" WM_CLASS '"x11_demo_app", "DemoClock"'
check "_NET_WM_PID is the program's" has_prop "$ICON" _NET_WM_PID "= $APP\$"
check "_NET_WM_NAME is the title in UTF-8" has_prop "$ICON" _NET_WM_NAME 'Demo Clock･S'
check "WM_NAME carries the title too" has_prop "$ICON" WM_NAME 'Demo Clock･S'
check "xdotool finds it by name" sh -c "xdotool search --name 'Demo Clock' | grep -q $ICON"
check "the icon is a utility window" has_prop "$ICON" _NET_WM_WINDOW_TYPE UTILITY
for state in SKIP_TASKBAR SKIP_PAGER; do
    check "the icon is $state" has_prop "$ICON" _NET_WM_STATE "$state"
done
# openbox keeps a window on every desktop by _NET_WM_DESKTOP alone and
# drops STICKY from the state it writes back.
[ -z "${NOZOS_TEST_WM:-}" ] && check "the icon is STICKY" has_prop "$ICON" _NET_WM_STATE STICKY
check "the icon is on every desktop" has_prop "$ICON" _NET_WM_DESKTOP 4294967295
check "the icon is undecorated and offers only move and close" has_prop "$ICON" _MOTIF_WM_HINTS '0x3, 0x24, 0x0'
check "the icon does not take the focus" has_prop "$ICON" WM_HINTS 'input or input focus: False'
check "the title is undecorated and offers nothing" has_prop "$TITLE" _MOTIF_WM_HINTS '0x3, 0x0, 0x0'
check "the title skips the task bar" has_prop "$TITLE" _NET_WM_STATE SKIP_TASKBAR

# --- Where and what ----------------------------------------------------------
IX=$(geometry "$ICON" 'Absolute upper-left X')
IY=$(geometry "$ICON" 'Absolute upper-left Y')
check "the icon is 36 x 36" test "$(geometry "$ICON" Width)x$(geometry "$ICON" Height)" = 36x36
check "the icon sits at the bottom left" test "$IX" -lt 75 -a "$IY" -gt $((768 - 2 * 75)) -a $((IY + 36 + 16)) -le 768
TY=$(geometry "$TITLE" 'Absolute upper-left Y')
TX=$(geometry "$TITLE" 'Absolute upper-left X')
TW=$(geometry "$TITLE" Width)
check "the title is beneath the icon" test "$TY" -eq $((IY + 38))
check "the title is centred on the icon" test $((TX + TW / 2 - (IX + 18))) -le 1 -a $((TX + TW / 2 - (IX + 18))) -ge -1
check "a long title wraps within the icon spacing" test "$TW" -le 75
sleep 0.2
shoot
check "the face's grey ground" pixel_is $((IX + 3)) $((IY + 3)) '#C0C0C0'
check "the face's eye" pixel_is $((IX + 12)) $((IY + 12)) '#0000FF'
check "the face's mouth" pixel_is $((IX + 18)) $((IY + 25)) '#000000'
check "the title on the desktop's grey" pixel_is "$TX" "$TY" '#C0C0C0'
check "the title's text in black" has_colour "$TX" "$TY" "$TW" 14 '#000000'

# --- The framed window: hints, pixels, keys ------------------------------------
EDIT=$(xdotool search --class '^DemoEdit$' | head -n 1)
WX=$(geometry "$EDIT" 'Absolute upper-left X')
WY=$(geometry "$EDIT" 'Absolute upper-left Y')
check "a framed window shows itself whole" test "$WX,$WY" = "100,100"
# Its sizing frame is 4 pixels wide, its caption 19 high.
EX=$((WX + 4))
EY=$((WY + 23))
framed_edge() { shoot && pixel_is "$WX" $((WY + 10)) '#000000'; }
check "with the black edge of its own frame" framed_edge
check "a framed window shows its client area" test "$EX,$EY" = "104,123"
check "its red square is where it was painted" pixel_is $((EX + 15)) $((EY + 15)) '#FF0000'
check "on the class's white" pixel_is $((EX + 40)) $((EY + 40)) '#FFFFFF'
xdotool mousemove $((EX + 16)) $((EY + 17)) click 1
check "a click reaches it in client coordinates" said 'click 16 17'
xdotool click --repeat 2 --delay 60 1
check "two quick clicks are a double click for a CS_DBLCLKS class" said 'client double-click'
xdotool type --delay 40 'aB'
check "typed keys arrive as WM_KEYDOWN" said 'key 66'
check "and their characters as WM_CHAR" sh -c "grep -q 'char 97' app.log && grep -q 'char 66' app.log"
# xdotool types a character the keyboard lacks by lending it a key for a
# moment, which the program may look up too late: a few tries.
for _ in 1 2 3; do
    xdotool type 'あ'
    said 'char 160' && break
done
check "typed Japanese arrives as its code page 932 bytes" said_in_order 'char 130' 'char 160'

# --- The system menu ---------------------------------------------------------
xdotool mousemove $((IX + 18)) $((IY + 18)) click 1
check "a click asks for the menu" said 'syscommand 61584'
MENU=$(wait_menu)
check "the menu is an X window" test -n "$MENU"
MX=$(geometry "$MENU" 'Absolute upper-left X')
MY=$(geometry "$MENU" 'Absolute upper-left Y')
MH=$(geometry "$MENU" Height)
check "the menu stands on the icon" test "$MX" -eq "$IX" -a $((MY + MH)) -eq "$IY"
shoot
check "the menu is white" pixel_is $((MX + 40)) $((MY + 3)) '#FFFFFF'
check "its frame is black" pixel_is "$MX" $((MY + 5)) '#000000'
check "the first alarm item has its check mark" has_colour $((MX + 1)) $((MY + 105)) 16 20 '#000000'
check "the hold item has none" lacks_colour $((MX + 1)) $((MY + 125)) 16 20 '#000000'
xdotool key Escape
check "Esc closes the menu" eventually no_open_menu
# The click gave the icon the keyboard: Alt+Space opens its menu with the
# first item lit, and Enter asks for a restore.
if [ -z "${NOZOS_TEST_WM:-}" ]; then
    xdotool key alt+space
    check "Alt+Space opens the icon's menu" eventually menu_shown
    sleep 0.2
    xdotool key Return
    check "and Enter asks for a restore" said 'syscommand 61728'
    eventually no_open_menu
else
    echo "skip - Alt+Space: $NOZOS_TEST_WM keeps it for its own window menu"
fi

xdotool click 1
MENU=$(wait_menu)
xdotool mousemove $((MX + 40)) $((MY + 135)) click 1
check "a click on an item sends its command" said 'syscommand 2416'
eventually no_open_menu
xdotool mousemove $((IX + 18)) $((IY + 18)) click 1
wait_menu >/dev/null
shoot
check "the item chosen now has its check mark" has_colour $((MX + 1)) $((MY + 125)) 16 20 '#000000'
xdotool key Up Up Return
check "the keyboard chooses too" eventually said_count 'syscommand 2416' 2

# --- Clicks on the icon --------------------------------------------------------
# Longer than the double-click time since the last click, so that the
# next two clicks make the pair.
sleep 0.6
xdotool mousemove $((IX + 18)) $((IY + 18)) click --repeat 2 --delay 80 1
check "a double click reaches the program" said 'double-click'
check "and leaves no menu open" eventually no_open_menu
check "the window stays an icon (no open asked for)" not_said query-open
xdotool click 3
check "a right click reaches the program" said 'right-click'

# --- A drag ------------------------------------------------------------------
xdotool mousemove $((IX + 18)) $((IY + 18)) mousedown 1 mousemove $((IX + 40)) $((IY - 20)) mousemove 318 418 mouseup 1
check "a drag moves the icon and says so with WM_MOVE" said 'moved 300 400'
check "the X window went with it" test "$(geometry "$ICON" 'Absolute upper-left X'),$(geometry "$ICON" 'Absolute upper-left Y')" = "300,400"
check "and the title is beneath it again" test "$(geometry "$TITLE" 'Absolute upper-left Y')" -eq 438
check "and shown" viewable "$TITLE"

check "the drag told no place on the way" test "$(grep -c '^moved' app.log)" -eq 3

# --- A move from the keyboard ---------------------------------------------------
xdotool mousemove 318 418 click 1
wait_menu >/dev/null
xdotool key m
eventually no_open_menu
sleep 0.2
xdotool key Right Right Right Down Return
check "Move from the menu follows the arrows and ends with Enter" said 'moved 324 408'
check "the X window went there" test "$(geometry "$ICON" 'Absolute upper-left X')" -eq 324
xdotool mousemove 342 426

# --- A message box -------------------------------------------------------------
xdotool click 1
MENU=$(wait_menu)
MX=$(geometry "$MENU" 'Absolute upper-left X')
MY=$(geometry "$MENU" 'Absolute upper-left Y')
xdotool mousemove $((MX + 40)) $((MY + 155)) click 1
check "the message item was chosen" said 'syscommand 2176'
BOX=$(xdotool search --sync --class '^#32770$' | head -n 1)
check "the box is transient for the icon" has_prop "$BOX" WM_TRANSIENT_FOR "$(printf '0x%x' "$ICON")"
check "the box is modal" has_prop "$BOX" _NET_WM_STATE MODAL
check "the box cannot be resized" has_prop "$BOX" WM_NORMAL_HINTS maximum
check "the box is titled" has_prop "$BOX" _NET_WM_NAME 'Demo Clock'
check "the box is the program's" has_prop "$BOX" _NET_WM_PID "= $APP\$"
eventually viewable "$BOX"
sleep 0.2
shoot
BX=$(geometry "$BOX" 'Absolute upper-left X')
BY=$(geometry "$BOX" 'Absolute upper-left Y')
check "the box has the caption colour" pixel_is $((BX + 60)) $((BY + 8)) '#000080'
check "and the question icon's blue" has_colour $((BX + 20)) $((BY + 35)) 32 32 '#0000FF'
xdotool key n
check "N answers No" said 'answer 7'

# --- Closing from the menu -------------------------------------------------------
xdotool mousemove 342 426 click 1
wait_menu >/dev/null
xdotool key c
check "C chooses Close" said close
for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.05; done
wait "$APP"
check "the program ended with 0" test $? -eq 0
APP=
check "without an X error" grep -q 'x errors 0' app.log

# --- A box that comes up by itself ------------------------------------------------
# Another program has the keyboard: the box shows above it but leaves the
# keyboard there, so a key typed for that program answers nothing; a click
# on the box gives it the keyboard.
rm -f app.log
xmessage -title other "another program" &
OTHER_APP=$!
OTHER=$(xdotool search --sync --name '^other$' | head -n 1)
eventually viewable "$OTHER"
xdotool windowfocus --sync "$OTHER"
NOZOS_SCALE=1 "$DEMO" -n >app.log 2>app.err &
APP=$!
said ready
BOX=$(xdotool search --sync --class '^#32770$' | head -n 1)
eventually viewable "$BOX"
sleep 0.3
check "a box that came up by itself leaves the keyboard to the other program" test "$(xdotool getwindowfocus)" = "$OTHER"
check "and stands above it" test "$(topmost_of_two "$BOX" "$OTHER")" = "$(printf '0x%x' "$BOX")"
xdotool key n
sleep 0.3
check "a key typed for the other program answers nothing" not_said 'answer'
BX=$(geometry "$BOX" 'Absolute upper-left X')
BY=$(geometry "$BOX" 'Absolute upper-left Y')
xdotool mousemove $((BX + 60)) $((BY + 8)) click 1
sleep 0.3
check "a click gives the box the keyboard" test "$(xdotool getwindowfocus)" = "$BOX"
xdotool key n
check "and then N answers No" said 'answer 7'
kill "$OTHER_APP" 2>/dev/null
kill "$APP" 2>/dev/null
wait "$APP" 2>/dev/null
APP=

# --- The server goes away -------------------------------------------------------
rm -f app.log
NOZOS_SCALE=1 "$DEMO" -b >app.log 2>app.err &
APP=$!
said ready
xdotool search --sync --class '^#32770$' >/dev/null
stop_xvfb
check "a lost server closes the program" said close
for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.05; done
check "which ends by itself" ended "$APP"
wait "$APP"
check "with 0" test $? -eq 0
APP=
check "having said why" grep -q 'display has gone' app.err

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
