#!/bin/sh
# ./build.sh run as a newcomer meets it, on a stand-in project of one
# program: a line or two while it builds, then the program runs; a build
# that fails shows the compiler's error in full and no progress lines.
#   build_run.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# build.sh installs what is missing: with anything missing, this is no
# place to try.
eval "$(sed -n '/^RUN_PACKAGES=/,/"$/p' "$src/build.sh")"
for p in $RUN_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || { echo "SKIP: $p is not installed"; exit 77; }
done
cp "$src/build.sh" "$work/"
cd "$work"
printf 'cmake_minimum_required(VERSION 3.16)\nproject(standin C)\nadd_executable(nozos main.c)\n' > CMakeLists.txt
printf '#include <stdio.h>\nint main(void) { puts("the program runs"); return 0; }\n' > main.c

output=$(sh build.sh run 2>&1) || { echo "build.sh run failed:"; echo "$output"; exit 1; }
echo "$output" | tail -n 1 | grep -qx "the program runs" || { echo "the program did not run:"; echo "$output"; exit 1; }
lines=$(echo "$output" | tr '\r' '\n' | grep -c .)
[ "$lines" -le 4 ] || { echo "$lines lines for a build:"; echo "$output"; exit 1; }

printf 'int main(void) { return missing_name; }\n' > main.c
if output=$(sh build.sh run 2>&1); then echo "a failed build ran the program:"; echo "$output"; exit 1; fi
echo "$output" | grep -q "main.c:1:.*error: .missing_name. undeclared" || { echo "no compiler error shown:"; echo "$output"; exit 1; }
echo "$output" | grep -q '^\[ *[0-9]*%\]' && { echo "progress lines among the errors:"; echo "$output"; exit 1; }
echo "build_run: ok"
