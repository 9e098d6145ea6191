// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place for a nail on every net of two or more pins that no nail reaches: the first pin
// of the net that a probe reaches on the side chosen without meeting the board's edge,
// another part, another net or a neighbouring probe. In the file's own units, with the
// fixture check's unit, limits and probe sizes.
//
// Candidates of a net on a side: its pins of layer 0, then of the side's own layer, each
// group by part, pin name (code points), x, y. A candidate fits a probe of size s when,
// in this order (the first that fails is the reason):
//   outside    it is on the board, as the fixture check reads the outline
//   edge       its distance to every drawn outline segment meets the edge clearance
//   under-part it lies strictly inside no part box of the side but its own part's
//              (part names compared without case)
//   other-net  no pin of the side on another net lies nearer than the touch radius
//   pitch      its distance to every nail of the side, and every nail proposed so far,
//              meets the mean of the two probe sizes
// Nets go fewest candidates first, then by name; each takes, side by side, group by
// group, probe type by probe type (largest first), the first candidate that fits.
#include "fixture_check/fixture_check.h"
#include <QString>
#include <array>
#include <optional>
#include <vector>

enum class ProbeSides { Bottom, Top, Both };

// "bottom", "top", "both".
QString ProbeSidesName(ProbeSides sides);
std::optional<ProbeSides> ProbeSidesNamed(const QString& name);

enum class MissReason : uint8_t { Outside, Edge, UnderPart, OtherNet, Pitch };
inline constexpr std::array<MissReason, 5> MissReasons{MissReason::Outside, MissReason::Edge, MissReason::UnderPart,
                                                       MissReason::OtherNet, MissReason::Pitch};
// "outside", "edge", "under-part", "other-net", "pitch".
QString MissReasonName(MissReason reason);

struct ProposalProbe {
    QString type;
    double size = 0; // in the unit
};

struct Proposal {
    QString nail; // its name: the next whole number
    QString net;
    bool top = false;
    double x = 0, y = 0;
    uint32_t probe = 0; // in Proposals::probeTypes
    uint32_t pin = 0;   // in the side's pins of the CheckBoard
};

struct UnreachableNet {
    QString net;
    int candidates = 0;
    // By reason: the candidates that failed first on it with the smallest probe.
    std::array<int, MissReasons.size()> reasons{};
};

struct Proposals {
    ProbeSides sides = ProbeSides::Bottom;
    std::vector<ProposalProbe> probeTypes; // largest first, equal sizes by type
    int netsToReach = 0;
    std::vector<Proposal> proposed;         // in proposal order
    std::vector<UnreachableNet> unreachable; // by net name in code-point order
};

// The probe types proposals take: every nail type with a size and every type given a
// size by hand, largest first, equal sizes by type; one type "" of the default size when
// there is none.
std::vector<ProposalProbe> ProposalProbeTypes(const CheckBoard& board, const CheckSettings& settings);

Proposals ProposeNails(const CheckBoard& board, const CheckSettings& settings, ProbeSides sides);

// The pin a proposal stands on.
const PinRecord& ProposalPin(const CheckBoard& board, const Proposal& proposal);
