// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct Viewer;

// Toggles the first pin and the first nail under (PressX, PressY) on the side shown and
// describes them in the status text. Never draws.
void ShowPointInfo(Viewer& viewer);
// Makes the first part box strictly around the press point the one marked part box.
void MarkPartAtPointer(Viewer& viewer);
