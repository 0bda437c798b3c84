#!/bin/sh
# Sets up a Debian machine for the clock, builds it, and starts it or tests it.
#   ./build.sh run     install what is missing, build, start the clock
#   ./build.sh test    install what is missing, build, run every test
set -eu
cd "$(dirname "$0")"

# To build and run: the compiler, ALSA, X11, FreeType and fontconfig, and the
# Japanese Gothic that the clock's text is drawn with.
RUN_PACKAGES="cmake g++ make pkg-config libasound2-dev libasound2-plugins libx11-dev libxext-dev \
libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core"
# To test as well: GoogleTest, Google Benchmark, and what the end-to-end runs
# drive the real program with (a virtual X server, xdotool, screenshots), and
# for the benchmarks a sound server started afresh for each run and GNU time
# for each program's own peak memory.
TEST_PACKAGES="python3 alsa-utils libgtest-dev libgmock-dev googletest libbenchmark-dev \
xvfb xdotool x11-utils x11-apps imagemagick libxres-dev pulseaudio pulseaudio-utils time"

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

build() {  # ON to build the tests and benchmarks too
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOZOS_TESTS="$1" -DNOZOS_BENCH="$1" >/dev/null
    cmake --build build -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing $RUN_PACKAGES
    build OFF
    exec build/nozos
    ;;
test)
    install_missing $RUN_PACKAGES $TEST_PACKAGES
    build ON
    cd build
    if ctest -j"$(nproc)" --output-on-failure --timeout 600 >ctest.log 2>&1; then status=0; else status=1; fi
    grep -E "^(The following tests FAILED|[[:space:]]+[0-9]+ - )" ctest.log || true
    tail -n 40 ctest.log | grep -v "^$" | grep -E "Failed|\*\*\*" || true
    summary=$(grep -E "tests passed, [0-9]+ tests failed out of" ctest.log || echo "no tests ran")
    echo "Summary: $summary"
    exit $status
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
