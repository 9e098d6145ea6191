// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/proposal_summary.h"

#include <QLocale>
#include <cmath>

namespace {

// Builds the sentence in pieces: the net counts, then for each side in force its load and its
// offset from the centre, with the sign of an offset turned into a direction word. Numbers follow
// English rules whatever the system's locale.
QString Offset(double offset, BoardUnit unit, const char* more, const char* less)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 %2 %3")
        .arg(english.toString(std::fabs(offset), 'g', 3), UnitName(unit),
             QString::fromLatin1(offset >= 0 ? more : less));
}

} // namespace

QString ProposalSummaryLine(const Proposals& proposals, const std::array<SideBalance, 2>& balance, BoardUnit unit)
{
    const QLocale english(QLocale::English);
    const int nets = proposals.netsToReach;
    QString line = QStringLiteral("%1 %2 to reach: %3 proposed, %4 unreachable")
                       .arg(english.toString(nets), nets == 1 ? QStringLiteral("net") : QStringLiteral("nets"),
                            english.toString(qlonglong(proposals.proposed.size())),
                            english.toString(qlonglong(proposals.unreachable.size())));
    // The array holds top first; the line tells bottom first.
    for (const SideBalance& side : {balance[1], balance[0]}) {
        if ((side.top && proposals.sides == ProbeSides::Bottom) || (!side.top && proposals.sides == ProbeSides::Top))
            continue;
        line += QStringLiteral("; %1 %2 oz, centroid ")
                    .arg(side.top ? QStringLiteral("top") : QStringLiteral("bottom"), english.toString(side.forceOz));
        // Exact zeros, which are also the defaults of a SideBalance, so no direction is named for
        // them.
        if (side.offsetX == 0 && side.offsetY == 0) {
            line += QStringLiteral("at the centre");
            continue;
        }
        QStringList parts;
        if (side.offsetX != 0)
            parts << Offset(side.offsetX, unit, "right of centre", "left of centre");
        // "Centre" is said once: after "right of centre" a plain "above" is enough, while a
        // vertical offset alone reads "above centre".
        if (side.offsetY != 0)
            parts << Offset(side.offsetY, unit, side.offsetX != 0 ? "above" : "above centre",
                            side.offsetX != 0 ? "below" : "below centre");
        line += parts.join(QStringLiteral(", "));
    }
    return line;
}
