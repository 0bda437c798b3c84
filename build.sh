#!/bin/sh
# Sets up a Debian machine for the clock, builds it, and starts it or tests it.
#   ./build.sh run     install what is missing, build, start the clock
#   ./build.sh test    install what is missing, build, run every test
#   ./build.sh package build the Debian package from a clean copy of the
#                      source, run lintian on it and check it installed
set -eu
cd "$(dirname "$0")"

# To build and run: the compiler and lld (which lays out the idle path), ALSA,
# X11 (with xcb through the Xlib connection), FreeType and fontconfig,
# libdbus (the desktop's notifications and a screen reader's accessibility
# bus), and the Japanese Gothic that the clock's text is drawn with.
RUN_PACKAGES="cmake g++ lld make pkg-config libasound2-dev libasound2-plugins libx11-dev libx11-xcb-dev libxext-dev \
libfreetype-dev libfontconfig-dev libdbus-1-dev fonts-ipafont-gothic fonts-dejavu-core"
# To test as well: GoogleTest, Google Benchmark, what the end-to-end runs
# drive the real program with (a virtual X server, window managers both
# stacking and tiling, a Wayland compositor that serves Xwayland on a
# session bus of its own, another program that has the keyboard, xdotool,
# screenshots), what checks the recordings' readings and regenerates them
# (Open JTalk, sox) and measures their joins against whole sentences
# (numpy), the validators
# of the installed desktop entry, metadata, manual pages and user unit, clang,
# which builds the second pass under the sanitizers with libFuzzer, and for
# the benchmarks a sound server started afresh for each run and GNU time for
# each program's own peak memory; PipeWire with its PulseAudio server and
# WirePlumber, which the pauses between 8-bit sounds are checked through;
# a private session bus with a notification server (dunst, with dunstctl)
# and dbus-monitor to watch it, and a screen
# reader's client (pyatspi) with the accessibility bus it talks on
# (at-spi2-core); and an X input method with Anthy in a Japanese locale,
# which the typing of Japanese is tested through.
TEST_PACKAGES="python3 alsa-utils libgtest-dev libgmock-dev googletest libbenchmark-dev \
xvfb xdotool x11-utils x11-apps openbox twm icewm fluxbox i3-wm mutter xwayland dbus-daemon xterm imagemagick libxres-dev tzdata open-jtalk mecab-utils sox python3-numpy \
desktop-file-utils appstream man-db systemd clang libclang-rt-dev \
pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber time dbus dbus-bin dunst python3-pyatspi at-spi2-core uim-xim uim-anthy locales-all"
# To build and check the Debian package: its build dependencies are the
# ones above for running.
PACKAGE_PACKAGES="git dpkg-dev debhelper lintian python3"

install_missing() {
    missing=""
    for p in $*; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
}

# Builds in DIR with one line that counts on (on a terminal) and the whole
# log in DIR/build.log; when the build fails, its errors in full: every line
# of the log but the progress lines.
build() {  # DIR, then options for cmake
    dir=$1
    shift
    mkdir -p "$dir"
    log=$dir/build.log
    echo "Building in $dir/ (the whole log: $log)"
    (cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" && cmake --build "$dir" -j"$(nproc)") >"$log" 2>&1 &
    builder=$!
    while kill -0 "$builder" 2>/dev/null; do
        [ -t 1 ] && printf '\r  %s ' "$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -n 1)"
        sleep 1
    done
    if wait "$builder"; then built=0; else built=1; fi
    [ -t 1 ] && printf '\r'
    if [ "$built" -ne 0 ]; then
        echo "The build failed:"
        grep -v -E '^(\[ *[0-9]+%\] (Building|Linking|Built target|Generating|Running)|-- |Scanning dependencies)' "$log"
        exit 1
    fi
    echo "  built"
}

# The last lines each failed test printed, so that a failure seen only in a
# log of the summary still says why.
failed_output() {  # ctest.log
    awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { flush(); if ($0 ~ /\*\*\*(Failed|Timeout|Exception)/) { name = $4; n = 0 } next }
        /^ *Start +[0-9]+:/ { flush(); next }
        name != "" { lines[n++] = $0 }
        function flush(   i, from) {
            if (name == "") return
            from = n > 12 ? n - 12 : 0
            print "  " name " said:"
            for (i = from; i < n; i++) print "  | " lines[i]
            name = ""
        }
        END { flush() }' "$1"
}

# Runs every test built in DIR, prints what failed, and sets $summary.
run_tests() {  # DIR
    if (cd "$1" && ctest -j"$(nproc)" --output-on-failure --timeout 600 >ctest.log 2>&1); then passed=0; else passed=1; fi
    grep -E "^(The following tests FAILED|[[:space:]]+[0-9]+ - )" "$1/ctest.log" || true
    tail -n 40 "$1/ctest.log" | grep -v "^$" | grep -E "Failed|\*\*\*" || true
    failed_output "$1/ctest.log"
    summary=$(grep -E "tests passed, [0-9]+ tests failed out of" "$1/ctest.log" || echo "no tests ran")
    return $passed
}

# The .deb from a clean copy, lintian on it, and the install check.
package() {
    out=build/package
    rm -rf "$out"
    mkdir -p "$out/src"
    # What a fresh clone holds: the tracked files, none of build/ (without
    # git, or in a clone git will not read, everything but build trees).
    if git ls-files -z --cached --others --exclude-standard >"$out/files" 2>/dev/null; then
        tar --null -T "$out/files" -cf - | tar -x -C "$out/src"
    else
        tar --exclude='./build*' --exclude=./.git -cf - . | tar -x -C "$out/src"
    fi
    echo "Building the package (log: $out/build.log)"
    (cd "$out/src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log"; exit 1; }
    deb=$(ls "$out"/nozos_*.deb)
    if lintian --fail-on error --info "$out"/nozos_*.changes >"$out/lintian.log" 2>&1; then lint=0; else lint=1; fi
    grep -v "running with root privileges" "$out/lintian.log" || true
    [ "$lint" -eq 0 ] || { echo "lintian found errors"; exit 1; }
    sh tests/install/check_package.sh "$deb" "$(pwd)"
}

case "${1:-}" in
run)
    install_missing $RUN_PACKAGES
    build build -DNOZOS_TESTS=OFF -DNOZOS_BENCH=OFF
    exec build/nozos
    ;;
test)
    install_missing $RUN_PACKAGES $TEST_PACKAGES
    status=0
    build build -DNOZOS_TESTS=ON -DNOZOS_BENCH=ON
    run_tests build || status=1
    plain=$summary
    # The second pass: every test again under AddressSanitizer and
    # UndefinedBehaviorSanitizer, and each fuzz target for a minute.
    build build-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNOZOS_SANITIZE=ON \
        -DNOZOS_TESTS=ON -DNOZOS_BENCH=OFF -DNOZOS_FUZZ_SECONDS="${NOZOS_FUZZ_SECONDS:-60}"
    run_tests build-sanitize || status=1
    echo "Summary: $plain; under the sanitizers: $summary"
    exit $status
    ;;
package)
    install_missing $RUN_PACKAGES $PACKAGE_PACKAGES
    package
    ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
