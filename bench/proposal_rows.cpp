// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/proposal_rows.h"

#include "bench/bench_table.h"
#include "board/board_model.h"
#include "fixture_check/check_board.h"
#include "lists/name_order.h"
#include "proposals/force_balance.h"

// Times a whole proposal, from taking the board to balancing the forces, on a copy, so the
// caller's model keeps its bottom nails.
void ProposalRows(const BoardModel& model, const QString& name, const Samples& open, int runs)
{
    const bool huge = name == QLatin1String("huge");
    BoardModel stripped = model;
    stripped.BottomNails.clear();
    // Cleared together with the records, since both lists are matched by index.
    stripped.BottomNailsInFile.clear();
    // The loader sets this flag when the list holds one default record; here the list holds none.
    stripped.LoadedEmpty.BottomNails = false;
    size_t proposed = 0;
    const Samples propose = Measure(std::max(3, runs / 4), [&] {
        const CheckBoard board = TakeCheckBoard(stripped, NameOrder::CodePoints);
        const CheckSettings settings = DefaultCheckSettings(board);
        const Proposals proposals = ProposeNails(board, settings, ProbeSides::Bottom);
        ForceBalance(board, settings, proposals);
        proposed = proposals.proposed.size();
    });
    // Printed after Measure because the name includes the count that the last run stored.
    PrintRow({name, QStringLiteral("nail proposals: bottom stripped (%1 proposed)").arg(proposed), propose, open,
              huge ? QStringLiteral("<=0.5x the open") : QString(),
              huge ? Verdict(propose.Median() <= 0.5 * open.Median()) : QString()});
}
