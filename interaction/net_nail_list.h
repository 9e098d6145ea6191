// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct Viewer;

// Lists the pins and nails of the marked nail's net in frmNailDetail (created on first
// use, kept, refilled in place), shown modelessly. Never draws.
void ShowNetNails(Viewer& viewer);
