#!/bin/sh
# Runs a test program against an Xvfb server of its own.
#   run_under_xvfb.sh PROGRAM [ARGUMENTS...]
. "$(dirname "$0")/xvfb.sh"
trap 'stop_xvfb; remove_xvfb_dir' EXIT
start_xvfb || exit 1
"$@"
