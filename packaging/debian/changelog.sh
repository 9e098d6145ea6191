#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the package's changelog.gz from CHANGELOG.md: one Debian entry per dated version,
# newest first. The project's version must have its own section, so the package never
# ships a number the change log does not explain.
# Usage: changelog.sh CHANGELOG.md VERSION MAINTAINER OUT.gz
set -euo pipefail
source_md=$1 version=$2 maintainer=$3 out=$4

grep -q "^## \[$version\] - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$" "$source_md" || {
  echo "changelog.sh: $source_md has no dated section for version $version" >&2
  exit 1
}

entries=$(awk -v maintainer="$maintainer" '
  # Each item is one paragraph, wrapped to the 80 columns of a Debian change log.
  function flush_item(   n, words, i, line) {
    if (item == "") return
    n = split(item, words, " ")
    line = "  * " words[1]
    for (i = 2; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 79) { print line; line = "    " words[i] }
      else line = line " " words[i]
    }
    print line
    item = ""
  }
  function close_entry() {
    flush_item()
    if (open) {
      cmd = "date -u -R -d \"" date " 12:00\""
      cmd | getline stamp; close(cmd)
      printf "\n -- %s  %s\n\n", maintainer, stamp
    }
    open = 0
  }
  /^## \[[0-9][^]]*\] - [0-9-]+$/ {
    close_entry()
    v = $2; gsub(/[][]/, "", v); date = $4
    printf "quillon (%s) unstable; urgency=medium\n\n", v
    open = 1; section = ""; next
  }
  /^## / { close_entry(); next }
  !open { next }
  /^### / { flush_item(); section = substr($0, 5); next }
  /^- / { flush_item(); item = section ": " substr($0, 3); next }
  /^  [^ ]/ { item = item " " substr($0, 3); next }
  END { close_entry() }
' "$source_md")

tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
printf '%s\n' "$entries" | gzip -9n > "$tmp"
mv "$tmp" "$out"
trap - EXIT
