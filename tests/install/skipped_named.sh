#!/bin/sh
# What a package's check skips is named with its reason: the installed
# layout of a scratch prefix checked as the package's is, where the checks
# of what cmake --install makes do not apply.
#   skipped_named.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1; src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
output=$(python3 "$src/tests/install/check_install.py" --installed "$work/prefix" 2>&1) || { echo "$output"; exit 1; }
echo "$output" | grep -q "^skipped (checks what cmake --install makes): InstalledTree\.test_" ||
    { echo "the skipped checks are not named:"; echo "$output"; exit 1; }
echo "skipped_named: ok"
