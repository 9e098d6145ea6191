#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  mdbtools-dev libsqlite3-dev
  xvfb xauth x11-apps desktop-file-utils shared-mime-info
  clang libclang-rt-14-dev libbenchmark-dev
  # The full-width colon of the find prompts: no font of a plain desktop draws it.
  fonts-droid-fallback
  # The tests read exported pictures back: SVG through Qt SVG, PDF text through pdftotext.
  qt6-svg-dev poppler-utils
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
# The independent Jet reader the tests compare our files with.
if [ -f tools/mdb-reader-check/package.json ] && [ ! -d tools/mdb-reader-check/node_modules/mdb-reader ]; then
  (cd tools/mdb-reader-check && npm ci --no-audit --no-fund --silent 2>/dev/null || npm install --no-audit --no-fund --silent)
fi
