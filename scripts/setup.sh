#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  mdbtools-dev libseccomp-dev libsqlite3-dev
  xvfb xauth x11-apps desktop-file-utils shared-mime-info
  # The package test asks the desktop for a file's type as a file manager does.
  xdg-utils libfile-mimeinfo-perl
  # The windows tried on a real desktop: a window manager, real clicks, the stacking read back.
  openbox xdotool x11-utils
  clang libclang-rt-14-dev
  # The full-width colon of the find prompts: no font of a plain desktop draws it.
  fonts-droid-fallback
  # The tests read exported pictures back: SVG through Qt SVG, PDF text through pdftotext.
  qt6-svg-dev poppler-utils
  # The PNG export compresses its rows with zlib itself.
  zlib1g-dev
  # A test reads the saved CSV back as a spreadsheet would, with Python's csv module.
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# The independent Jet reader the tests compare our files with, exactly as the lock file
# pins it. Without the registry the set-up goes on, and mdb_reader_test is skipped.
reader=tools/mdb-reader-check
if [ -f "$reader/package-lock.json" ] && [ ! -f "$reader/node_modules/mdb-reader/package.json" ]; then
  if ! (cd "$reader" && npm ci --no-audit --no-fund --silent --fetch-retries=3 --fetch-retry-maxtimeout=10000 \
        --fetch-timeout=30000); then
    echo "mdb-reader could not be installed (is the npm registry reachable?): mdb_reader_test will be skipped." >&2
  fi
fi
