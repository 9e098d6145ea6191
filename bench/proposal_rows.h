// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nail proposals' rows: a board with every bottom nail taken off, so that each net
// only they reached wants one again, proposed against the board's open.
#include "bench/harness.h"
#include <QString>

struct BoardModel;

void ProposalRows(const BoardModel& model, const QString& name, const Samples& open, int runs);
