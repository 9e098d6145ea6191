// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture check's rows: the whole check of an open board against its open, the window
// opened on it, and a check again after a limit and after the unit changed.
#include "bench/harness.h"
#include <QString>

class Dialogs;
struct Viewer;

// The board taken in file units and checked, as the window does on K.
Samples WholeCheck(const Viewer& viewer, int runs);
// Prints the rows; `open` is the board's open, measured before.
void FixtureCheckRows(const Viewer& viewer, Dialogs& dialogs, const QString& name, const Samples& open, int runs);
