// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An IPC-D-356 test netlist read as the three tables of a board file: `layout` (the box
// round every pad and hole, closed), `pin` (the pads of parts) and an empty `Nail`, so that
// the viewer's loader reads it as it reads a board. Plain C++, run inside the reader helper.
#include "platform/jet_reader/jet_table_rows.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NetlistPin {
    double x = 0, y = 0; // in the board unit: inch or millimetre, as the file's units say
    int pin = 0; // the name's number, or else the smallest that no other pin of the part holds
    int layer = 0; // 0 both sides, 1 top, 2 bottom, 3 an inner layer
    std::string name, net, part;
};

struct NetlistBoard {
    bool millimetres = false;
    std::vector<std::pair<double, double>> outline; // five points, or none without records
    std::vector<NetlistPin> pins;
};

// Throws std::runtime_error("line N: ...") on a line that is no netlist record, a record
// without a place, or a file that does not end with 999.
NetlistBoard ParseNetlist(std::string_view text);

// The Unit frame of the file's units, then the Table and Row frames of the tables named in
// `tables` (matched without case), in that order.
void WriteNetlistFrames(const NetlistBoard& board, const std::vector<std::string>& tables, const FrameWriter& frame);
