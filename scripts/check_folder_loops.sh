#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The subsystem folders under ROOT (default: the checkout) need each other one way only:
# fails, naming them, when the headers one folder includes lead back to it through
# another's (interaction/ including search/ while search/ includes interaction/).
# platform/ is left out: it holds adapters of every level, the database below the board
# and the surfaces above the display.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
folders=(board display interaction search lists fixture_check proposals compare help export window)

edges=""
for from in "${folders[@]}"; do
    [[ -d $root/$from ]] || continue
    edges+="$from $from"$'\n' # a folder that needs no other still counts
    while IFS= read -r to; do
        if [[ $to != "$from" && " ${folders[*]} " == *" $to "* ]]; then
            edges+="$to $from"$'\n'
        fi
    done < <(grep -rhoE '^#include "[a-z_]+/' "$root/$from" --include='*.cpp' --include='*.h' |
        sed -E 's/^#include "//; s#/$##' | sort -u)
done

if ! loop=$(printf '%s' "$edges" | tsort 2>&1 >/dev/null); then
    echo "folders that need each other:"
    printf '%s\n' "$loop" | sed -nE 's/^tsort: ([a-z_]+)$/  \1/p'
    exit 1
fi
echo "no folder needs one that needs it back"
