// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probes of one side by place, in square cells as wide as the widest reach asked of
// them, that take more probes as they are proposed: whether a new probe would come closer
// to one than the mean of their sizes is then a look at nine cells. A probe wider than
// the cell is measured against every place apart; such probes are few.
#include <cstdint>
#include <unordered_map>
#include <vector>

class PlaceGrid
{
public:
    // Probes up to `cell` wide are kept in cells; `cell` of 0 or less keeps none so.
    explicit PlaceGrid(double cell);
    void Add(double x, double y, double size);
    // Whether a probe of `size` at (x, y) would stand nearer a probe than the mean of the
    // two sizes allows; `size` no wider than the cell.
    bool Crowds(double x, double y, double size) const;

private:
    struct Probe {
        double x, y, size;
    };
    uint64_t Key(double x, double y, int dx = 0, int dy = 0) const;
    double cell_;
    std::unordered_map<uint64_t, std::vector<Probe>> cells_;
    std::vector<Probe> wide_;
};
