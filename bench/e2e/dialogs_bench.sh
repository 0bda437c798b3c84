#!/bin/sh
# The clock as a user meets it, timed on an Xvfb server of its own: exec
# to the icon and the About box on the screen, a menu command to its
# settings dialog drawn, and a keystroke in the alarm dialog to its echo
# (medians of RUNS, default 21). Not a test: it prints figures.
#   bench/e2e/dialogs_bench.sh BUILD_DIR [RUNS]
set -eu
build=$(cd "${1:?usage: dialogs_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-21}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 1; }
dir=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
i=0; until [ -s "$dir/display" ]; do i=$((i + 1)); [ $i -lt 100 ] || { echo "Xvfb did not start"; exit 1; }; sleep 0.05; done
DISPLAY=:$(tr -d '\n' <"$dir/display")
export DISPLAY

cp "$build/nozos" "$dir/"
mkdir -m 700 "$dir/run"
cd "$dir"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nCaptionType=161\r\n' > nozos.ini
export HOME="$dir" NOZOS_AUDIO=null XDG_RUNTIME_DIR="$dir/run" NOZOS_SCALE=1 NOZOS_FAKE_TIME="2026-12-21 10:07:00"

echo "== exec of nozos (with the About box) to its windows on the screen"
"$build/e2e_startup_frames" "$runs" ./nozos
echo "== the menu commands of the settings dialogs to their first frame"
for command in 2112 2096 2144; do  # その他の設定, インターバル設定, アラーム１
    "$build/e2e_dialog_frames" "$runs" "$build/winmsg" "$command" ./nozos -N
done
echo "== a keystroke to its echo"
"$build/e2e_key_echo" $((runs * 4)) "$build/winmsg" ./nozos -N
