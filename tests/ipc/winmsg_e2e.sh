#!/bin/sh
# winmsg from the shell: exit codes and messages, against the test peer.
#   winmsg_e2e.sh WINMSG IPC_PEER
set -u
WINMSG=$1
PEER=$2
failures=0
peer_pid=""
run=$(mktemp -d)
trap 'kill $peer_pid 2>/dev/null; rm -rf "$run"' EXIT
export XDG_RUNTIME_DIR="$run" NOZOS_DISPLAY=none NOZOS_AUDIO=null
unset DISPLAY

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDOUT STDERR -- winmsg arguments...
# (STDOUT and the first line of STDERR are shell patterns)
expect() {
    want_status=$1 want_out=$2 want_err=$3
    shift 4
    out=$("$WINMSG" "$@" 2>"$run/err")
    status=$?
    err=$(head -n 1 "$run/err")
    [ "$status" = "$want_status" ] || fail "winmsg $*: status $status, wanted $want_status ($err)"
    case "$out" in
        $want_out) ;;
        *) fail "winmsg $*: printed '$out', wanted '$want_out'" ;;
    esac
    case "$err" in
        $want_err) ;;
        *) fail "winmsg $*: said '$err', wanted '$want_err'" ;;
    esac
}

# Starts the peer with a class; waits for its window.
start_peer() {
    log="$run/peer.log"
    : >"$log"
    "$PEER" "$1" >"$log" 2>&1 &
    peer_pid=$!
    for _ in $(seq 100); do
        grep -q '^ready' "$log" && return 0
        sleep 0.05
    done
    fail "the peer did not start"
}

wait_for_line() {
    for _ in $(seq 100); do
        grep -qx "$1" "$log" && return 0
        sleep 0.05
    done
    fail "the peer never said '$1' (it said: $(tr '\n' '|' <"$log"))"
}

# Usage errors: 2, with the reason.
expect 2 "" "winmsg: expected a verb, a class and a message" -- post
expect 2 "" "winmsg: unknown verb \"tell\" (post or send)" -- tell X WM_CLOSE
expect 2 "" "winmsg: unknown message \"WM_BOGUS\"" -- post X WM_BOGUS
expect 2 "" "winmsg: unknown message \"65536\"" -- post X 65536
expect 2 "" "winmsg: message WM_SETTEXT carries a pointer*" -- post X WM_SETTEXT 0 1
expect 2 "" "winmsg: WPARAM must be a number from 0 to 65535" -- post X WM_USER 65536
expect 2 "" "winmsg: LPARAM must be a 32-bit number" -- post X WM_USER 1 0x100000000
expect 2 "" "winmsg: unknown option --bogus" -- --bogus post X WM_CLOSE
expect 0 "usage: winmsg*" "" -- --help
# A module name is a plain file name; nothing outside the runtime directory
# is looked at or changed.
chmod 0755 "$run"
for module in .. . .hidden ../x a/b ""; do
    expect 2 "" "winmsg: the module name \"$module\" is not a plain file name" -- --module="$module" post X WM_CLOSE
done
[ "$(stat -c %a "$run")" = 755 ] || fail "the runtime directory's mode changed"

# No such window: 1, naming the class as given.
expect 1 "" "winmsg: no window of class \"NoSuch\" is running" -- post NoSuch WM_CLOSE
expect 1 "" "winmsg: no window of class \"NoSuch\" is running" -- --module ipc_peer send NoSuch 1224
expect 1 "" "winmsg: no main window of ipc_peer is running" -- --module ipc_peer post - 1224

start_peer IpcPeer
expect 0 "4002" "" -- --module ipc_peer send IpcPeer WM_USER+1 4 2
expect 0 "-1000" "" -- --module=ipc_peer send IpcPeer WM_USER+1 0 -1000
expect 0 "" "" -- --module ipc_peer post IpcPeer 1224 7 0x10
wait_for_line "message 1224 7 16"
expect 0 "" "" -- --module ipc_peer post ipcpeer WM_COMMAND 2304
wait_for_line "command 2304 0"
expect 1 "" "winmsg: no window of class \"IpcPeer\" is running" -- post IpcPeer WM_CLOSE
expect 0 "" "" -- --module ipc_peer post IpcPeer WM_CLOSE
wait_for_line "exit"
wait "$peer_pid"
[ $? = 0 ] || fail "the peer did not end cleanly on WM_CLOSE"
expect 1 "" "winmsg: no window of class \"IpcPeer\" is running" -- --module ipc_peer post IpcPeer WM_CLOSE

start_peer 時計
expect 0 "" "" -- --module ipc_peer post 時計 WM_USER+200 1 2
wait_for_line "message 1224 1 2"
# "-" reaches the module's main window without its class name.
expect 0 "" "" -- --module ipc_peer post - WM_USER+200 3 4
wait_for_line "message 1224 3 4"
expect 0 "5006" "" -- --module ipc_peer send - WM_USER+1 5 6
kill "$peer_pid"
wait "$peer_pid"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "winmsg: all passed"
