# Sourced by the dialog scripts: an X server of its own (and the window
# manager NOZOS_TEST_WM names), a scratch directory
# holding the clock with its help viewer and help file, and the moves of a
# person at the desktop (the icon's menu, clicks at dialog units, typing).
# The caller sets build (the build directory) and shots (where the
# screenshots go) first. Exits 77 (skipped) where Xvfb, xdotool or import
# are missing.
for tool in Xvfb xdotool xprop import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
mkdir -p "$shots"
rm -f "$shots"/*.png

dir=$(mktemp -d)
pid=""
. "$(dirname "$0")/../x11/xvfb.sh"
cleanup() {
    [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
    stop_xvfb
    remove_xvfb_dir
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

wait_for() {  # seconds, command...
    limit=$1; shift
    i=0
    while ! "$@" >/dev/null 2>&1; do i=$((i + 1)); [ $i -le $((limit * 20)) ] || return 1; sleep 0.05; done
}
# No reset when the last client leaves, so a second start of the clock
# still finds the server.
start_xvfb || exit 1

for file in nozos winhelp nozo.hlp; do cp "$build/$file" "$dir/"; done
mkdir -m 700 "$dir/run"
cd "$dir"
# A home of its own: what the help viewer keeps (its size and place) stays
# with this run.
mkdir -p "$dir/home"
export HOME="$dir/home" NOZOS_AUDIO=null NOZOS_SOUND_LOG="$dir/sound.log" XDG_RUNTIME_DIR="$dir/run" NOZOS_SCALE=1
unset XDG_CONFIG_HOME
unset NOZOS_DISPLAY

fail() { echo "$*"; shot failure; exit 1; }
# The screen; where the root window holds no picture (Xwayland), the
# viewable windows laid on a grey one, bottom first.
shot() {
    import -window root "$shots/$1.png" 2>/dev/null && return 0
    set -- "$shots/$1.png"
    convert -size "$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" xc:gray50 "$1"
    for w in $(xwininfo -root -children | awk '/^     0x/ {print $1}' | tac); do
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
        eval "$(xwininfo -id "$w" | awk -F: '/Absolute upper-left X/ {print "wx=" $2+0} /Absolute upper-left Y/ {print "wy=" $2+0}
            /Width:/ {print "ww=" $2+0}')"
        [ "$ww" -gt 2 ] || continue
        import -window "$w" "$dir/window.png" 2>/dev/null &&
            convert "$1" "$dir/window.png" -geometry "+$wx+$wy" -composite "$1"
    done
    rm -f "$dir/window.png"
}

start_clock() {  # fake time, then the clock's arguments
    : > sound.log
    NOZOS_FAKE_TIME=$1 ./nozos ${2:-} &
    pid=$!
    wait_for 5 xdotool search --class '^Nozo Clock' || fail "no window of the clock"
    icon=$(xdotool search --class '^Nozo Clock' | head -n 1)
    # On the screen before the user reaches for it.
    wait_for 5 viewable "$icon" || fail "the icon is not on the screen"
}
stop_clock() {  # waits for the clock to end by itself
    status=0; wait "$pid" || status=$?; pid=""
    [ "$status" -eq 0 ] || { echo "the clock ended with $status"; exit 1; }
}
menu() {  # the number of Down presses to the item, from a click on the icon
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + 18)) $((Y + 18)) click 1
    wait_for 5 xdotool search --onlyvisible --class '^#32768$' || fail "a click on the icon opens no menu"
    sleep 0.1
    xdotool key --repeat "$1" --delay 20 Down
    xdotool key Return
}

# The window named NAME (an anchored pattern), once it is on the screen;
# its id lands in dlg, the place and size of its client area in dlg_x,
# dlg_y, dlg_w, dlg_h, and the template's size in dialog units (WIDTH
# HEIGHT) gives the scale of clicks.
find_dialog() {  # pattern, template width, template height
    wait_for 5 xdotool search --onlyvisible --name "$1" || fail "no window named $1"
    measure_dialog "$(xdotool search --onlyvisible --name "$1" | tail -n 1)" "$2" "$3"
}
# The X window shows the whole dialog: its modal frame (4 pixels) and its
# caption (19 more at the top) unless it is "uncaptioned".
# Placed for good: a manager that names itself has framed it (its frame
# extents are set) or taken it as it is (mutter under Wayland: WM_STATE on
# a child of the root), and it stays where it is for a tenth of a second.
settled() {  # window
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xwininfo -id "$1" | grep -q 'Override Redirect State: no'; then
        xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '=' ||
            { xprop -id "$1" WM_STATE | grep -q Normal && unframed "$1"; } || return 1
    fi
    before=$(xwininfo -id "$1" | grep -e Absolute -e Width -e Height)
    sleep 0.1
    [ "$(xwininfo -id "$1" | grep -e Absolute -e Width -e Height)" = "$before" ]
}
measure_dialog() {  # window, template width, template height [uncaptioned]
    dlg=$1
    wait_for 5 settled "$dlg" || fail "window $dlg does not settle"
    eval "$(xdotool getwindowgeometry --shell "$dlg")"
    # Inside a window manager's frame, xdotool tells the frame's place.
    X=$(xwininfo -id "$dlg" | awk -F: '/Absolute upper-left X/ { print $2 + 0 }')
    Y=$(xwininfo -id "$dlg" | awk -F: '/Absolute upper-left Y/ { print $2 + 0 }')
    frame_top=23
    [ "${4:-}" = uncaptioned ] && frame_top=4
    dlg_x=$((X + 4)); dlg_y=$((Y + frame_top)); dlg_w=$((WIDTH - 8)); dlg_h=$((HEIGHT - frame_top - 4))
    dlu_w=$2; dlu_h=$3
    sleep 0.2  # its first frame drawn
}
gone() { ! xdotool search --onlyvisible --name "$1"; }
wait_gone() {  # pattern
    wait_for 5 gone "$1" || fail "window $1 still open"
}
# A click at a point given in the dialog's units (a control's x,y plus half
# its width and height lands in its middle).
click_at() {  # x y in dialog units
    xdotool mousemove $((dlg_x + $1 * dlg_w / dlu_w)) $((dlg_y + $2 * dlg_h / dlu_h)) click 1
    sleep 0.1
}
click_control() {  # x y width height, as the template gives them
    click_at $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
# Types into a single-line edit: click into it, select its text, type.
type_into() {  # x y width height text
    click_control "$1" "$2" "$3" "$4"
    xdotool key Home shift+End
    xdotool type --delay 30 "$5"
}
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }  # within a pixel's rounding
# A save reaches the disk when the clock's loop next waits, which can be a
# moment after its dialog has gone from the screen.
ini_holds() {
    for line in "$@"; do tr -d '\r' < nozos.ini | grep -qx "$line" || return 1; done
}
ini_has() {  # key=value lines that nozos.ini must hold
    wait_for 2 ini_holds "$@" && return 0
    for line in "$@"; do
        tr -d '\r' < nozos.ini | grep -qx "$line" || { echo "nozos.ini lacks $line:"; cat nozos.ini; return 1; }
    done
}
# The icon title's text, as the window manager sees it.
title_text() {
    # The icon's title comes a moment after the icon.
    wait_for 5 xdotool search --class '^#32772$' >/dev/null || { echo "no icon title"; return 1; }
    xprop -id "$(xdotool search --class '^#32772$' | head -n 1)" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'
}
# A dialog or message box of the clock titled with its product name (the
# icon and its title carry that name too, under classes of their own).
product_box() {
    for w in $(xdotool search --onlyvisible --class '^#32770$'); do
        [ "$(xdotool getwindowname "$w")" = "Nozo Clock･S" ] && echo "$w"
    done | tail -n 1
}
# The About box, the only dialog without a title.
about_box() {
    for w in $(xdotool search --onlyvisible --class '^#32770$'); do
        [ -z "$(xdotool getwindowname "$w")" ] && echo "$w"
    done | tail -n 1
}
has_about_box() { [ -n "$(about_box)" ]; }
no_about_box() { [ -z "$(about_box)" ]; }
has_product_box() { [ -n "$(product_box)" ]; }
no_product_box() { [ -z "$(product_box)" ]; }
sounds_heard() {  # count, resource or file: that many requests for it in the sound log
    [ "$(grep -c " $2\$" sound.log)" -eq "$1" ]
}
# A short, valid RIFF WAVE file: 100 samples of silence, 8 bits at 11025 Hz.
make_wave() {  # path
    printf 'RIFF\210\000\000\000WAVEfmt \020\000\000\000\001\000\001\000\021\053\000\000\021\053\000\000\001\000\010\000data\144\000\000\000' > "$1"
    head -c 100 /dev/zero | tr '\0' '\200' >> "$1"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
focused_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
rings() { grep -q ' WPIPIPI$' sound.log; }
stops() { grep -c ' -$' sound.log || true; }  # requests to stop all sound
more_stops() { [ "$(stops)" -gt "$1" ]; }
# The user goes on in another program that takes the keyboard, an xterm:
# its process lands in term, its window in other.
start_other_program() {
    xterm -title other -geometry 40x10+300+100 -e sh -c 'cat > /dev/null' &
    term=$!
    wait_for 5 xdotool search --onlyvisible --name '^other$' || fail "no xterm"
    other=$(xdotool search --onlyvisible --name '^other$' | head -n 1)
    xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
    wait_for 5 focused_on "$other" || fail "the xterm does not have the keyboard"
}
# The alarm notice (dialog 7, beeps) that comes up while the xterm has the
# keyboard shows over it and leaves it there: what the user types for the
# xterm neither closes the notice nor stops the alarm. A click on OK does.
notice_leaves_the_keyboard() {  # seconds to wait for the notice
    wait_for "$1" has_product_box || fail "no notice"
    notice=$(product_box)
    wait_for 5 rings || fail "the alarm does not ring: $(cat sound.log)"
    sleep 0.5
    shot notice_over_xterm
    focused_on "$other" || fail "the notice took the keyboard from the xterm (it is on $(xdotool getwindowfocus))"
    stopped=$(stops)
    xdotool type --delay 30 "typed for the xterm "
    xdotool key Return space Return
    sleep 1
    [ "$(product_box)" = "$notice" ] || fail "typing into the xterm closed the notice"
    more_stops "$stopped" && fail "typing into the xterm stopped the alarm: $(cat sound.log)"
    measure_dialog "$notice" 148 48
    click_control 4 32 140 12  # OK
    wait_for 5 no_product_box || fail "a click on OK leaves the notice open"
    wait_for 2 more_stops "$stopped" || fail "OK stopped no sound: $(cat sound.log)"
}
