# Sourced by the scripts here after they set $build and $here: a copy of the
# clock with the idle settings they measure, in a home of its own ($home), on
# an Xvfb of its own. $pid, once set, is killed at exit.
home=$(mktemp -d)
cp "$build/nozos" "$home/nozos"
printf '[Nozo Clock\245S]\r\nIntervalTime=0\r\nAnimateIcon=1\r\n' > "$home/nozos.ini"
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" NOZOS_AUDIO=null
X11_TEST_DIR="$here/../../tests/x11"
. "$X11_TEST_DIR/xvfb.sh"
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; stop_xvfb; remove_xvfb_dir; rm -rf "$home"' EXIT
start_xvfb
