#!/bin/sh
# The clock whose X server dies under it: it goes on without a screen just
# long enough to close as if the user had closed it, saving what it keeps
# (the icon's place), and ends with 0, saying why.
#   display_gone.sh BUILD_DIR SHOTS_DIR
set -u
build=$1
shots=$2
. "$(dirname "$0")/xsession.sh"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nRestorePosition=1\r\n' > nozos.ini
place_saved() { tr -d '\r' < nozos.ini | grep -q '^IconPosX=' && tr -d '\r' < nozos.ini | grep -q '^IconPosY='; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

start_clock "2026-12-21 10:07:00" 2>clock.err
place_saved && fail "the place is saved before the end"
stop_xvfb
wait_for 10 ended || { echo "the clock goes on after its display"; exit 1; }
stop_clock
grep -q 'display has gone' clock.err || { echo "no word of why:"; cat clock.err; exit 1; }
place_saved || { echo "the place is not saved:"; cat nozos.ini; exit 1; }
echo "display_gone: ok"
