// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Export View: the canvas's picture as it is now to a PNG, SVG or PDF file.
struct Viewer;

// Asks for the file (its extension picks the format) and the options, then writes it;
// a file that cannot be written is named in a message with the reason. Cancelling either
// dialog writes nothing. devicePixelRatio: the canvas's, the PNG's pixels at 1x. The
// name offered is the open board's (Viewer::boardName).
void ExportView(Viewer& viewer, double devicePixelRatio);
