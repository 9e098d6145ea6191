// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour of every record of an array, for tests to compare in one line.
#include <QList>
#include <vector>

template <typename Record> QList<int> Colours(const std::vector<Record>& records)
{
    QList<int> colours;
    for (const Record& r : records)
        colours << r.colour;
    return colours;
}
