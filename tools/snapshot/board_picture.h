// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as the window shows it after opening, drawn into a PNG, SVG or PDF file.
#include <QSize>
#include <QString>

struct BoardPictureOptions {
    QString board, out;
    QSize canvas{1920, 1080}; // pixels at 96 dpi
    bool bottom = false;      // turned over first
    QString net, part;        // marked as the finds mark them
    bool paper = false;       // black on white
};

// Messages go to stderr; 0 when the file was written, 1 (and no file) otherwise.
int WriteBoardPicture(const BoardPictureOptions& options);
