// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the board as the canvas shows it (the side, the view, the marks and labels; not
// the navigator) to a PNG, SVG or PDF file.
#include "board/board_model.h"
#include "export/export_format.h"
#include <QString>

class ThreadPool;

struct PictureRequest {
    ExportFormat format = ExportFormat::Png;
    float width = 0, height = 0;     // the canvas in twips
    float twipsPerPixel = 15;        // the canvas's: 1440 / its dots per inch
    double pixelsPerCanvasPixel = 1; // PNG: the canvas's device pixel ratio times 1, 2 or 4
    bool paper = false;              // black on white
    bool showPartNames = false;      // every part box named, as the check box does
    bool showOtherSide = false;      // the side not shown faded beneath, as the canvas shows it
};

// The file is written beside its place under a temporary name and renamed into it once
// whole. Returns the reason when it could not be written (nothing then replaces or is
// left beside the file), an empty text when it was. The picture is drawn and compressed
// on the pool's threads.
QString ExportPicture(const BoardModel& model, const PictureRequest& request, const QString& path,
                      ThreadPool& threads);
