#!/usr/bin/env bash
# The joins of the committed fragments measured against whole sentences;
# needs numpy beside Open JTalk and sox. The first python3 on the PATH that
# has numpy runs it (a private interpreter ahead of the system's may not).
#   check_joins.sh WAVE_DIR      check the phrases
#   check_joins.sh --self-test   check that the checks bite
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for python in $(type -ap python3); do
    if "$python" -c "import numpy" 2>/dev/null; then
        exec "$python" "$here/check_joins.py" "$@"
    fi
done
echo "check_joins: no python3 with numpy (apt-get install python3-numpy)" >&2
exit 1
