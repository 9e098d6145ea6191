// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many processor cores the board's work may use at once: QUILLON_THREADS when it is
// set to a positive number, else every core.
int CoresToUse();
