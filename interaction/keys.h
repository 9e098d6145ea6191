// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's key commands, on Windows virtual-key codes.
class QKeyEvent;
struct Viewer;

// The virtual-key code of the physical key, or 0 for keys without one we use.
int VirtualKeyCode(const QKeyEvent& event);
// Runs the command of a key; every key is ignored until a board has been loaded.
void FormKeyDown(Viewer& viewer, int keyCode);
