#!/bin/sh
# The face moves its mouth while it speaks, on a device that plays in real
# time: a PulseAudio server of the test's own with a null sink, reached
# through ALSA's pulse plugin. A right-click on the icon speaks 10:47 (five
# recordings); the icon, captured with xwd every 25 ms meanwhile, shows the
# open mouth and the closed one in turn, one frame before each recording,
# and the closed one at the end. Each capture is compared with the icon's
# pictures as ImageMagick composes them from res/pictures.
#   speaking_face.sh BUILD_DIR SHOTS_DIR SOURCE_DIR
set -u
build=$1; shots=$2; src=$3
for tool in pulseaudio xwd convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
modules=$(dirname "$(find /usr/lib -name module-null-sink.so -path '*pulse*' 2>/dev/null | head -n 1)")
[ -e "$modules/module-null-sink.so" ] || { echo "no PulseAudio null sink: skipped"; exit 77; }
. "$(dirname "$0")/xsession.sh"

# The sound server: its state, its socket and the clients' cookie are the
# run's own, as root too.
server=""; capture=""
stop_all() {
    [ -n "$capture" ] && { kill "$capture" 2>/dev/null; wait "$capture" 2>/dev/null; }
    [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    cleanup
}
trap stop_all EXIT
cat > "$dir/default.pa" <<PA
load-module module-null-sink sink_name=test rate=22050 channels=1
set-default-sink test
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
PA
printf 'pcm.!default { type pulse }\n' > "$dir/asound.conf"
mkdir -p "$dir/pulse"
HOME=$dir/pulse XDG_RUNTIME_DIR=$dir/pulse pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 \
    -p "$modules" --log-target=file:"$dir/pulse.log" &
server=$!
wait_for 5 test -S "$dir/native" || { echo "no PulseAudio server: skipped"; cat "$dir/pulse.log"; exit 77; }
export NOZOS_AUDIO=alsa ALSA_CONFIG_PATH="$dir/asound.conf" PULSE_SERVER="unix:$dir/native" PULSE_COOKIE="$dir/cookie"

# The icon's pictures: the background with each face at (2, 2).
for face in nozoicon nozoiconl nozoicont0 nozoicont1 nozoiconw0; do
    convert "$src/res/pictures/background.bmp" "$src/res/pictures/$face.ico" -geometry +2+2 -composite "$dir/$face.png"
done
convert "$src/res/pictures/background.bmp" "$dir/background.png"
# Which picture a capture shows: its name, or ? for none.
picture_of() {  # png
    for face in nozoicon nozoiconl nozoicont0 nozoicont1 nozoiconw0 background; do
        [ "$(compare -metric AE "$1" "$dir/$face.png" null: 2>&1)" = 0 ] && { echo "$face"; return; }
    done
    echo "?"
}

# No interval sound, the voice with 午前/午後, the face animated.
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nPreChime=0\r\nTalkAmPm=1\r\nAnimateIcon=1\r\nCaptionType=160\r\n' > nozos.ini
start_clock "2026-12-21 10:47:10" -N
wait_for 5 viewable "$icon" || fail "the icon is not on the screen"
sleep 1.2
mkdir -p frames
(
    n=1000
    while [ ! -e frames/stop ]; do
        xwd -id "$icon" -silent > "frames/$n.xwd" 2>/dev/null
        n=$((n + 1))
        sleep 0.025
    done
) &
capture=$!
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + 18)) $((Y + 18)) click 3
wait_for 15 grep -q ' WCLK_DESU$' sound.log || fail "the clock did not speak: $(cat sound.log)"
sleep 0.8  # the last recording plays out
touch frames/stop
wait "$capture"; capture=""
grep ' WCLK' sound.log | awk '{ print $3 }' | tr '\n' ' ' | grep -q '^WCLKAM WCLK10H WCLK40 WCLK07M WCLK_DESU $' ||
    fail "not the phrase of 10:47: $(cat sound.log)"

# The pictures in the order shown, each run of the same picture once.
seen=""; last=""
for frame in frames/*.xwd; do
    [ -s "$frame" ] || continue
    convert "$frame" "${frame%.xwd}.png" 2>/dev/null || continue
    picture=$(picture_of "${frame%.xwd}.png")
    [ "$picture" = "$last" ] && continue
    seen="$seen $picture"; last=$picture
done
echo "shown:$seen"
# From the first open mouth on: open, closed, open, closed, open, then the
# closed mouth stays until a later second draws another face (the wink that
# the right-click starts).
talk=$(echo "$seen" | awk '{
    for (i = 1; i <= NF; i++) {
        if (!on && $i != "nozoicont1") continue
        if ($i != "nozoicont0" && $i != "nozoicont1" && $i != "background") break
        on = 1
        if ($i != "background") printf "%s ", $i
    } }')
[ "$talk" = "nozoicont1 nozoicont0 nozoicont1 nozoicont0 nozoicont1 nozoicont0 " ] ||
    fail "the mouth did not move with the five recordings: shown$seen"
cp "$(ls frames/*.png | sed -n '1p')" "$shots/before_speaking.png"
menu 3  # 閉じる
stop_clock
echo "speaking_face: ok"
