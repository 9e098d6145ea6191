#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package in a fresh Debian 12 root, as on a machine that never built
# Quillon, reads the demo board with the installed quillon-inspect, starts the viewer
# off screen, and removes the package again. Needs root, debootstrap and the network.
# Usage: sudo packaging/check_in_clean_root.sh build/quillon_*.deb build/examples/demo.qn
set -euo pipefail
deb=$(realpath "$1"); board=$(realpath "$2")
root=$(mktemp -d /tmp/quillon-root.XXXXXX)
cleanup() { umount "$root/proc" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT

debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/quillon.deb"
cp "$board" "$root/tmp/demo.qn"
mount -t proc proc "$root/proc"
chroot "$root" bash -eu -c '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq /tmp/quillon.deb >/dev/null
  quillon-inspect /tmp/demo.qn | head -3
  grep -q "application/x-quillon-board:\*.qn" /usr/share/mime/globs2
  grep -q "application/x-quillon-board=quillon.desktop" /usr/share/applications/mimeinfo.cache
  # The viewer runs until it is closed: still running after five seconds is the pass.
  status=0; QT_QPA_PLATFORM=offscreen timeout 5 quillon /tmp/demo.qn 2>/dev/null || status=$?
  [ "$status" -eq 124 ] || { echo "quillon ended early with status $status"; exit 1; }
  apt-get remove -y -qq quillon >/dev/null
  ! ls /usr/bin/quillon* 2>/dev/null
'
echo "The package installs, runs and uninstalls in a clean root."
