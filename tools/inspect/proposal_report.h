// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect --propose: the nail proposals for people, as JSON and as CSV.
#include "proposals/force_balance.h"
#include <QByteArray>

struct ProposalRun {
    const CheckBoard& board;
    const CheckSettings& settings;
    const Proposals& proposals;
    const std::array<SideBalance, 2>& balance;
};

QByteArray ProposalSummary(const ProposalRun& run);
QByteArray ProposalJson(const ProposalRun& run);
// One line a proposal, for a spreadsheet.
QByteArray ProposalCsv(const ProposalRun& run);
