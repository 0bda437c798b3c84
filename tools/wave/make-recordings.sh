#!/usr/bin/env bash
# Regenerates every recording of the clock: the spoken fragments and the
# signals. Writes into res/wave/ unless given another directory. The same
# Open JTalk and sox give the same bytes on every run.
#   make-recordings.sh [OUT_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../../res/wave}

for tool in open_jtalk sox python3 awk; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-recordings: $tool is missing (apt-get install open-jtalk mecab-utils sox python3)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

python3 "$here/speech.py" --out "$out" --work "$work"
"$here/signals.sh" "$out" "$work"
python3 "$here/phrase.py" "$out"
