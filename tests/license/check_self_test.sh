#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the license-line check on a small tree: it must name exactly the files without the
# line (a #! line may come first) and fail, then pass once they have it.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/lib" "$tree/build"
cpp='// SPDX-License-Identifier: GPL-3.0-or-later'
sh='# SPDX-License-Identifier: GPL-3.0-or-later'
printf '%s\nint x;\n' "$cpp" > "$tree/lib/good.cpp"
printf '#pragma once\n%s\n' "$cpp" > "$tree/lib/late.h"                # second line: too late
printf '#!/bin/sh\n%s\necho\n' "$sh" > "$tree/run.sh"
printf '%s\nproject(x)\n' "$cpp" > "$tree/CMakeLists.txt"              # a C++ comment in CMake
printf 'int y;\n' > "$tree/build/skipped.cpp"
touch "$tree/build/CMakeCache.txt"                                     # a build tree: not looked into

fail=0
expect() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

out=$(bash "$check" "$tree"); status=$?
echo "$out"
expect '[[ $status -ne 0 ]]' "the check passed with files lacking the line"
expect '[[ $out == *"lib/late.h"* && $out == *"CMakeLists.txt"* ]]' "a file without the line was not named"
expect '[[ $out != *"good.cpp"* && $out != *"run.sh"* && $out != *"skipped.cpp"* ]]' "a good or skipped file was named"
expect '[[ $out == *"2 of 4 files"* ]]' "the count is wrong"

printf '%s\n#pragma once\n' "$cpp" > "$tree/lib/late.h"
printf '%s\nproject(x)\n' "$sh" > "$tree/CMakeLists.txt"
out=$(bash "$check" "$tree"); status=$?
echo "$out"
expect '[[ $status -eq 0 ]]' "the check failed once every file had the line"
exit $fail
