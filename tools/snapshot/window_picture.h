// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole main window with a board open, off screen, saved as a PNG.
#include <QSize>
#include <QString>

// Messages go to stderr; 0 when the file was written, 1 (and no file) otherwise.
int WriteWindowPicture(const QString& board, const QString& out, QSize size);
