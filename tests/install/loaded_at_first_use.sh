#!/bin/sh
# The libraries a program of the platform loads at their first use (text
# and the desktop's buses) are not among those the dynamic loader maps and
# relocates before main: each would cost every start its share of the way
# to the first window.
#   loaded_at_first_use.sh PROGRAM...
set -u
status=0
for program in "$@"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in libfreetype libfontconfig libdbus; do
        if echo "$needed" | grep -q "^$library\."; then
            echo "$program: $library is linked, to be loaded before main"
            status=1
        fi
    done
done
exit $status
