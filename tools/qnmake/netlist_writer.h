// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board's pins as the IPC-D-356 test netlist a CAD tool would write for it: through-board
// pins as 317 records (access 00), pins of one side as 327 records (01 top, 02 bottom), in
// counts of 0.0001 inch. Nails and the outline have no place in a netlist.
#include "tools/jet/jet_writer.h"
#include <QByteArray>
#include <vector>

// Throws std::runtime_error when a name does not fit its field.
QByteArray NetlistOf(const std::vector<JetTable>& tables);
