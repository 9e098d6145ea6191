// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The way back from the canvas to the board file's own coordinates. Zoom, pan, turn and
// rotate rewrite the stored points in place and keep no record of what they did, so the
// frame notes, right after a load, where a few stored points lay; wherever those points
// are now tells the whole change since, for they all move together.
#include "board/board_model.h"
#include <QPointF>
#include <cstddef>

struct FileFrame {
    // A stored point by where it is kept, and where it lay right after the load (twips).
    struct Anchor {
        int array = -1; // 0 outline, 1 top pins, 2 bottom pins, 3 top nails, 4 bottom nails
        size_t index = 0;
        double x = 0, y = 0;
    };
    bool valid = false;
    double scale = 1;                // twips per file unit at the load
    double centreX = 0, centreY = 0; // the model's centre right after the load
    Anchor far{};                    // the stored point farthest from the centre
    Anchor aside{};                  // one off the line through those two, when there is one
    bool showingTop = true;          // the side shown at the load, for boards without `aside`
    int decimals = -1;               // the decimals the file's coordinates need; -1 until counted
};

// Takes the frame of a model just loaded, before any view change.
FileFrame TakeFileFrame(const BoardModel& model);
// A canvas point in file units, and back.
QPointF FilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas);
QPointF CanvasPoint(const BoardModel& model, const FileFrame& frame, QPointF file);
// How many decimals (0 to 4) the file's pin, nail and outline coordinates need; counted
// once per load and kept in the frame.
int FileDecimals(const BoardModel& model, FileFrame& frame);
