#!/usr/bin/env bash
# The generator, run afresh, gives the committed recordings byte for byte: they
# are what the project's own scripts make, and the scripts are deterministic.
#   regenerated_alike.sh SOURCE_DIR
set -euo pipefail
src=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$src/tools/wave/make-recordings.sh" "$out" >/dev/null
status=0
for committed in "$src"/res/wave/*.wav; do
    name=$(basename "$committed")
    if ! cmp -s "$committed" "$out/$name"; then
        echo "$name: regenerated differs from the committed file"
        status=1
    fi
done
for made in "$out"/*.wav; do
    [ -e "$src/res/wave/$(basename "$made")" ] || { echo "$(basename "$made"): not committed"; status=1; }
done
[ "$status" -eq 0 ] && echo "regenerated: every recording alike"
exit "$status"
