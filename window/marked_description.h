// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of a board in words, for screen readers: "Marked: pin U1.3, nail TP12" or
// "Nothing marked".
#include "board/board_model.h"
#include <QString>

QString MarkedDescription(const BoardModel& model);
