// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture check's rows: the whole check of an open board against its open, the window
// opened on it, a check again after a limit and after the unit changed, and a grid of nails
// with one odd probe among them against the same without it.
#include "bench/harness.h"
#include <QString>

class Dialogs;
struct Viewer;

// The board taken in file units and checked, as the window does on K.
Samples WholeCheck(const Viewer& viewer, int runs);
// Prints the rows; `open` is the board's open, measured before.
// With huge, the rows of OddProbeRows too.
void FixtureCheckRows(const Viewer& viewer, Dialogs& dialogs, const QString& name, const Samples& open, int runs);
// The check of a grid of 19,881 nails, and of the same with one nail of a 4 inch probe.
void OddProbeRows(int runs);
