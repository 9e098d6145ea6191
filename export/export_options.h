// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of File > Export View besides the file: the PNG's scale and paper colours.
#include "export/export_format.h"
#include <QSize>
#include <optional>

class Dialogs;
class QWidget;

struct ExportChoice {
    int scale = 1;      // PNG: 1, 2 or 4 device pixels per canvas device pixel
    bool paper = false; // black on white
};

// Asks in a small modal window run through the dialogs seam: the format the file's name
// chose, the scale (for a PNG of canvasPixels device pixels at 1x) and "Black on white".
// Nothing when cancelled.
std::optional<ExportChoice> AskExportOptions(Dialogs& dialogs, QWidget* owner, ExportFormat format,
                                             QSize canvasPixels);
