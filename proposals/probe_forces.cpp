// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/probe_forces.h"

#include <cmath>

// Looks up each nail's probe size through its type, and maps sizes to spring forces and receptacle
// drills by steps in mils, whatever the board unit.
std::vector<double> NailProbeSizes(const CheckBoard& board, const CheckSettings& settings)
{
    const std::vector<ProbeType> types = ProbeTypes(board, settings);
    std::vector<double> sizes(board.nails.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        sizes[i] = types[board.nails[i].type].size.value_or(settings.defaultProbe);
    return sizes;
}

double SpringForceOz(double size, BoardUnit unit)
{
    return ConvertLength(size, unit, BoardUnit::Mil) >= 70 ? 8 : 4;
}

int ReceptacleDrill(double size, BoardUnit unit)
{
    const double mil = ConvertLength(size, unit, BoardUnit::Mil);
    if (mil >= 90)
        return 170;
    if (mil >= 65)
        return 135;
    if (mil >= 45)
        return 97;
    // A 40 mil probe is 1.016 mm; 0.67 of it is 0.681 mm, giving 68.
    return int(std::lround(0.67 * ConvertLength(size, unit, BoardUnit::Millimetre) * 100));
}
