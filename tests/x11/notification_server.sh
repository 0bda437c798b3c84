# Sourced by the scripts that show notifications: a session bus of their
# own, and dunst on it as the notification server, whose buttons are
# pressed by naming one and opening dunst's context menu.
#
# on_private_bus MARKER SCRIPT ARGS...: unless the variable MARKER is set,
# runs SCRIPT again under a dbus-daemon of its own that starts no service
# by itself (whatever bus the caller has), and exits with its status.
on_private_bus() {
    marker=$1; shift
    eval "[ -n \"\${$marker:-}\" ]" && return 0
    bus_dir=$(mktemp -d)
    cat > "$bus_dir/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$bus_dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    status=0
    env "$marker=1" dbus-run-session --config-file="$bus_dir/session.conf" -- sh "$@" || status=$?
    rm -rf "$bus_dir"
    exit $status
}

# start_dunst DIR: dunst on the display, its chooser (dmenu in dunstrc) a
# script that picks the label written in DIR/pick; its pid in DUNST_PID.
start_dunst() {
    printf '#!/bin/sh\ngrep -m 1 -F "$(cat %s/pick)"\n' "$1" > "$1/pick.sh"
    chmod +x "$1/pick.sh"
    printf '[global]\ndmenu = %s/pick.sh\n' "$1" > "$1/dunstrc"
    dunst -config "$1/dunstrc" >"$1/dunst.log" 2>&1 &
    DUNST_PID=$!
    for _ in $(seq 100); do dunstctl is-paused >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "dunst did not start:"; cat "$1/dunst.log"
    return 1
}
# press_button DIR LABEL: the user picks that button of the notification.
press_button() {
    echo "$2" > "$1/pick"
    dunstctl context
}
