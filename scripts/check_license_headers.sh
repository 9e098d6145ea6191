#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Names every source, script and CMake file under ROOT (default: the checkout) whose first
# line, or second after a #! line, is not the project's SPDX license line; fails if any.
# Build trees (folders with a CMakeCache.txt), node_modules and .git are not looked into.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
spdx='SPDX-License-Identifier: GPL-3.0-or-later'

missing=0
checked=0
while IFS= read -r -d '' file; do
    case "$file" in
    *.cpp | *.h | *.mjs) want="// $spdx" ;;
    *) want="# $spdx" ;;
    esac
    first=$(head -n 1 -- "$file")
    if [[ $first == '#!'* ]]; then
        first=$(sed -n 2p -- "$file")
    fi
    checked=$((checked + 1))
    if [[ $first != "$want" ]]; then
        echo "no license line (\"$want\"): ${file#"$root"/}"
        missing=$((missing + 1))
    fi
done < <(find "$root" \
    \( -name .git -o -name node_modules -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.mjs' -o -name '*.sh' -o -name '*.cmake' \
    -o -name CMakeLists.txt -o -name Makefile -o -path '*/.ci/*' \) -print0)

if ((checked == 0)); then
    echo "no source files under $root"
    exit 1
fi
if ((missing > 0)); then
    echo "$missing of $checked files have no license line"
    exit 1
fi
echo "all $checked source, script and CMake files carry the license line"
