// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a board file into the model, fitted to a canvas of W x H twips.
#include "board/board_model.h"
#include "platform/board_database.h"
#include "platform/dialogs.h"
#include <QString>

// True when the board was loaded; false when the file has no outline, after showing
// "No fond the out line" (the top side is then the side shown, nothing else changes).
// Messages about missing pins, parts or nails are shown through `dialogs` and the load
// goes on. Any other problem throws LoadError naming the file, and the model is left
// exactly as it was: the new board is built apart and handed in whole at the end.
bool LoadBoard(BoardModel& model, const QString& path, float W, float H, Dialogs& dialogs);

// The same with the reader helper under these limits, telling watch how the read goes
// while the helper reads and again between the steps that follow. A watch that throws
// ends the load there, with the model untouched.
bool LoadBoard(BoardModel& model, const QString& path, float W, float H, Dialogs& dialogs,
               const ReaderLimits& limits, const ReadWatch& watch);

// The same on a board file already read; path only names it in messages.
bool LoadBoardFrom(BoardModel& model, BoardDatabase& db, const QString& path, float W, float H,
                   Dialogs& dialogs, const ReadWatch& watch = {});

// The pan that puts the board centre in the middle of a W x H canvas, worked out in
// double precision and handed on as the 32-bit offsets the view commands take.
struct CentringOffsets {
    float dx = 0, dy = 0;
};
CentringOffsets CentringPan(const BoardModel& model, float W, float H);
