#!/bin/sh
# A ringing alarm on the desktop's notifications, against a real server
# (dunst) on a private session bus: the notification says the alarm's time
# and message, critical, with the clock's icon and the buttons 止める and
# 5分後; 5分後 stops the sound, closes the notice and keeps the alarm put off
# in nozos.ini across a restart, where it rings again; 止める stops it as OK
# does; OK withdraws the notification. dunst reads no markup, so the
# message goes as it is. With the server gone, the alarm rings as before.
# The buttons are pressed through dunst's context menu
# (notification_server.sh).
#   desktop_notes.sh BUILD_DIR SHOTS_DIR
set -u
for tool in dbus-run-session dbus-monitor dunst dunstctl; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
. "$(dirname "$0")/../x11/notification_server.sh"
on_private_bus DESKTOP_NOTES_PRIVATE_BUS "$0" "$@"
build=$1
shots=$2
. "$(dirname "$0")/xsession.sh"
cp "$build/winmsg" "$dir/"
DUNST_PID=""; monitor=""
trap '[ -n "$monitor" ] && kill "$monitor" 2>/dev/null; [ -n "$DUNST_PID" ] && kill "$DUNST_PID" 2>/dev/null; cleanup' EXIT
start_dunst "$dir" || exit 1
dbus-monitor "type='method_call',interface='org.freedesktop.Notifications'" >"$dir/bus.log" 2>&1 &
monitor=$!
wait_for 5 grep -q NameAcquired "$dir/bus.log" || { echo "dbus-monitor did not start"; exit 1; }

notes_shown() { [ "$(grep -c 'member=Notify$' bus.log)" -eq "$1" ]; }
closes_asked() { [ "$(grep -c 'member=CloseNotification$' bus.log)" -ge "$1" ]; }
displayed() { [ "$(dunstctl count displayed)" -eq "$1" ]; }
stops() { grep -c ' -$' sound.log || true; }
more_stops() { [ "$(stops)" -gt "$1" ]; }
ini_lacks() { ! tr -d '\r' < nozos.ini | grep -q "^$1"; }
press() { press_button "$dir" "$1"; }
# The last Notify call on the bus, one argument a line.
last_note() { awk '/member=Notify$/ { note = "" } { note = note $0 "\n" } END { printf "%s", note }' bus.log; }
note_has() {  # lines (as dbus-monitor prints them, without the indent)
    for line in "$@"; do
        last_note | sed 's/^ *//' | grep -qxF "$line" || { echo "the notification lacks $line:"; last_note; return 1; }
    done
}
close_clock() {
    ./winmsg post "Nozo Clock･S" WM_CLOSE
    stop_clock
}

# Alarm 1, a one-time alarm whose day has passed: it rings at the first
# check, with its message, the beeps and a notice.
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAlarmEnable1=1\r\nAlarmSound1=121\r\nAlarmPopup1=311\r\n' > nozos.ini
printf 'AlarmMsgString1=\202\250\222\203\202\314\216\236\212\324 <&>\r\nAlarmHour1=8\r\nAlarmMin1=5\r\n' >> nozos.ini
printf 'AlarmDayOrWeek1=341\r\nAlarmYear1=2026\r\nAlarmMonth1=12\r\nAlarmDay1=20\r\n' >> nozos.ini
start_clock "2026-12-21 10:59:00" -N
wait_for 10 notes_shown 1 || fail "no notification: $(cat bus.log)"
note_has 'string "Nozo Clock･S"' 'string "nozos"' 'string "アラーム 08:05"' 'string "お茶の時間 <&>"' \
         'string "止める"' 'string "5分後"' 'variant             byte 2' || fail "the notification is wrong"
wait_for 10 sounds_heard 3 WPIPIPI || fail "the alarm did not ring: $(cat sound.log)"
wait_for 5 has_product_box || fail "no notice"
wait_for 5 displayed 1 || fail "dunst shows no notification"
sleep 0.3
shot ringing

# 5分後: the sound stops, the notice closes, the alarm is due at 11:04.
stopped=$(stops)
press 5分後
wait_for 5 more_stops "$stopped" || fail "5分後 stopped no sound: $(cat sound.log)"
wait_for 5 no_product_box || fail "5分後 left the notice open"
wait_for 5 ini_has "AlarmSnooze1=2026-12-21 11:04" || fail "the snooze is not in nozos.ini"
ini_has "SnoozeMinutes=5" "AlarmEnable1=0" || fail "nozos.ini is wrong"
wait_for 5 displayed 0 || fail "the notification stays after 5分後"
close_clock
ini_has "AlarmSnooze1=2026-12-21 11:04" || fail "the snooze did not outlive the clock"

# A restart after 11:04 rings it at once; 止める stops it as OK does.
start_clock "2026-12-21 11:04:30" -N
wait_for 10 notes_shown 2 || fail "no notification after the restart: $(cat bus.log)"
wait_for 10 sounds_heard 3 WPIPIPI || fail "the snoozed alarm did not ring: $(cat sound.log)"
wait_for 5 has_product_box || fail "the snoozed alarm shows no notice"
wait_for 5 ini_lacks AlarmSnooze1 || fail "the snooze stays in nozos.ini after it rang"
wait_for 5 displayed 1 || fail "dunst shows no notification after the restart"
stopped=$(stops)
press 止める
wait_for 5 more_stops "$stopped" || fail "止める stopped no sound: $(cat sound.log)"
wait_for 5 no_product_box || fail "止める left the notice open"
wait_for 5 displayed 0 || fail "the notification stays after 止める"
ini_lacks AlarmSnooze1 || fail "止める put the alarm off"

# OK on the notice withdraws the notification.
: > sound.log
./winmsg post "Nozo Clock･S" WM_COMMAND 2320 0  # IDM_RINGALARM, alarm 1
wait_for 10 notes_shown 3 || fail "no third notification"
wait_for 5 has_product_box || fail "no third notice"
wait_for 5 displayed 1 || fail "dunst shows no third notification"
closes=$(grep -c 'member=CloseNotification$' bus.log)
measure_dialog "$(product_box)" 199 81
click_control 32 60 140 16  # OK
wait_for 5 no_product_box || fail "OK left the notice open"
wait_for 5 closes_asked $((closes + 1)) || fail "OK did not withdraw the notification: $(cat bus.log)"
wait_for 5 displayed 0 || fail "dunst still shows the notification after OK"

# Without a server the alarm rings as before.
kill "$DUNST_PID"; wait "$DUNST_PID" 2>/dev/null; DUNST_PID=""
: > sound.log
./winmsg post "Nozo Clock･S" WM_COMMAND 2320 0
wait_for 10 sounds_heard 3 WPIPIPI || fail "without a server the alarm did not ring: $(cat sound.log)"
wait_for 5 has_product_box || fail "without a server there is no notice"
measure_dialog "$(product_box)" 199 81
click_control 32 60 140 16
wait_for 5 no_product_box || fail "OK left the notice open"
close_clock
echo "desktop_notes: ok"
