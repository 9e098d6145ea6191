// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part boxes of one side in the file's units, in square cells, to find the boxes a
// place lies in without looking at every one.
#include "board/board_model.h"
#include <QString>
#include <unordered_map>
#include <vector>

class PartBoxIndex
{
public:
    // The boxes of TopParts or BottomParts; none for a model a load did not make.
    PartBoxIndex(const BoardModel& model, bool top);
    // Whether (x, y) lies strictly inside a box of a part other than `part` (names
    // compared without case).
    bool UnderOther(double x, double y, const QString& part) const;

private:
    int64_t Cell(double v, double origin) const;
    const std::vector<PartBox>* boxes_ = nullptr;
    std::vector<FileBox> places_;
    double cell_ = 1, x0_ = 0, y0_ = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};
