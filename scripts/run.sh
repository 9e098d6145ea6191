#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens a board in the viewer; without a display, prints the board's summary instead.
set -euo pipefail
build=$1; board=$2
bin="$build/bin"
if [ -x "$bin/quillon" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$bin/quillon" "$board"
fi
if [ -x "$bin/quillon" ] && command -v xvfb-run >/dev/null; then
  echo "No display: the board's summary follows (xvfb-run $bin/quillon \"$board\" shows the viewer on a virtual screen)." >&2
fi
exec "$bin/quillon-inspect" "$board"
