// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Help menu's two commands; both show their window modally over the main window.
struct Viewer;

// Help > Contents and F1. When the window cannot be shown, the error's description
// goes into a message box and the main window carries on.
void ShowHelpContents(Viewer& viewer);
// Help > About Quillon...
void ShowAbout(Viewer& viewer);
