#!/bin/sh
# Runs a test program against an Xvfb server of its own on which uim's X
# input method server runs with Anthy, chosen through XMODIFIERS.
#   run_with_input_method.sh PROGRAM [ARGUMENTS...]
# Both run in a Japanese locale, which the method serves.
# Exits 77 (skipped) where uim-xim, its Anthy or the locale is not installed.
if ! command -v uim-xim >/dev/null 2>&1; then
    echo "SKIP: uim-xim is not installed"
    exit 77
fi
if ! uim-xim --list 2>/dev/null | grep -q anthy-utf8; then
    echo "SKIP: uim has no Anthy (uim-anthy is not installed)"
    exit 77
fi
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "SKIP: the ja_JP.UTF-8 locale is not installed"
    exit 77
fi
. "$(dirname "$0")/xvfb.sh"
home=$(mktemp -d)
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XMODIFIERS=@im=uim LANG=ja_JP.UTF-8
unset LC_ALL LC_CTYPE
method=
trap '[ -n "$method" ] && kill $method 2>/dev/null; stop_xvfb; remove_xvfb_dir; rm -rf "$home"' EXIT
start_xvfb || exit 1
uim-xim --engine=anthy-utf8 >"$home/uim.log" 2>&1 &
method=$!
# The server names itself on the root window once it takes clients.
for _ in $(seq 100); do
    xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=uim' && break
    sleep 0.05
done
"$@"
