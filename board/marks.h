// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks: a record's colour code set to a mark colour, and its index written into one of
// six mark lists (" 3 17 42"). None of these redraws.
#include "board/board_model.h"
#include <QString>
#include <vector>

void AddMarkEntry(QString& list, qsizetype index);
// Removes every whole entry equal to index, with the space in front of it.
void RemoveMarkEntry(QString& list, qsizetype index);
// The indices a list holds, in order (trimmed, split at single spaces).
std::vector<qsizetype> MarkEntries(const QString& list);

void ClearPinMarks(BoardModel& model);
void ClearNailMarks(BoardModel& model);
void ClearPartMarks(BoardModel& model);
void ClearPinAndNailMarks(BoardModel& model);
