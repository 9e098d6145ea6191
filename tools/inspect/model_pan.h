// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves every record of the model and its centre by one offset: the centring pan
// without any drawing, for a program that only reports the model.
#include "board/board_model.h"

void PanModel(BoardModel& model, float dx, float dy);
