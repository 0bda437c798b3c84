#!/usr/bin/env bash
# Checks the committed recordings; needs only python3, not Open JTalk or sox.
#   check_recordings.sh [WAVE_DIR RC_FILE]      check every recording
#   check_recordings.sh --self-test [WAVE_DIR]  check that the checks bite
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
res=$here/../../res
if [[ ${1:-} == --self-test ]]; then
    exec python3 "$here/check_recordings.py" --self-test "${2:-$res/wave}"
fi
exec python3 "$here/check_recordings.py" "${1:-$res/wave}" "${2:-$res/nozos.rc}"
