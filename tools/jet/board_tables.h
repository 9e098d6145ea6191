// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three tables of a board file with their usual columns, for fixtures and samples.

#include "tools/jet/jet_writer.h"

using JetRows = std::vector<std::vector<QVariant>>;

// layout: x, y, r (Double) and, when withGroup, Group (Text 20).
JetTable LayoutTable(JetRows rows, bool withGroup = true);
// pin: X, Y (Double), Pin (Long), Layer (Integer), Name, Net, Part (Text 50), tb (Text 3).
JetTable PinTable(JetRows rows);
// Nail: X, Y (Double), Nail, Type, Grid (Text 20), NetName (Text 50), tb (Text 3).
JetTable NailTable(JetRows rows);

// A board file holding the three tables above, in the order layout, pin, Nail.
void WriteBoardFile(const QString& path, JetRows layoutRows, JetRows pinRows, JetRows nailRows);
