// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/drill_file.h"

#include "proposals/probe_forces.h"
#include <cmath>
#include <map>

namespace {

// Millimetres to a ten-thousandth, without a sign on zero.
QByteArray Millimetres(double value, BoardUnit unit)
{
    double mm = std::round(ConvertLength(value, unit, BoardUnit::Millimetre) * 1e4) / 1e4;
    // -0.00003 rounds to negative zero, which compares equal to 0 and so is replaced by plain 0.
    if (mm == 0)
        mm = 0;
    return QByteArray::number(mm, 'f', 4);
}

} // namespace

// Gathers the coordinate lines under their drill first, then writes the tool table and the holes
// from the same map, whose ascending keys put the smallest drill first. A side without holes still
// gets the header and the end mark.
QByteArray DrillFile(const CheckBoard& board, const CheckSettings& settings, bool top, const Proposals* proposals)
{
    // The holes by drill, in hundredths of a millimetre.
    std::map<int, QByteArray> holes;
    // Probe sizes that need the same receptacle drill meet under one key and share a tool.
    const auto hole = [&](double x, double y, double size) {
        holes[ReceptacleDrill(size, settings.unit)] +=
            "X" + Millimetres(x, settings.unit) + "Y" + Millimetres(y, settings.unit) + "\n";
    };
    const std::vector<double> sizes = NailProbeSizes(board, settings);
    for (size_t i = 0; i < board.nails.size(); ++i)
        if (board.nails[i].top == top)
            hole(board.nails[i].x, board.nails[i].y, sizes[i]);
    if (proposals)
        for (const Proposal& p : proposals->proposed)
            if (p.top == top)
                hole(p.x, p.y, proposals->probeTypes[p.probe].size);
    QByteArray out = "M48\nMETRIC\n";
    int tool = 0;
    // The key 170 is written as C1.70.
    for (const auto& [drill, places] : holes)
        out += "T" + QByteArray::number(++tool) + "C" + QByteArray::number(drill / 100.0, 'f', 2) + "\n";
    out += "%\n";
    // Counting afresh over the unchanged map gives each drill the number it was declared with.
    tool = 0;
    for (const auto& [drill, places] : holes)
        out += "T" + QByteArray::number(++tool) + "\n" + places;
    return out + "M30\n";
}
