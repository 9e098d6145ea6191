// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture check: can the fixture be drilled, and does every nail touch its own net?
// Six rules over the nails of a board, all distances in the file's own units:
//   pitch           two nails of a side closer than the mean of their probe sizes
//   outside         a nail not inside the outline by the even-odd rule, the outline being
//                   the segments the canvas draws and one closing each group's run left
//                   open; a nail on a segment is on the board, and an outline of lone
//                   points stands for its extent box
//   edge            a nail on the board closer than the edge clearance to the outline
//   other-net       a nail on a net, within the touch radius of a pin of its side on another
//   duplicate-name  a nail name held by more than one nail
//   unknown-type    a nail whose type gives no probe size: checked with the default size
// A distance meets a limit unless it is smaller than the limit by more than a part in 10^9.
// A rule that finds more than its cap keeps the first it lists, as many as the cap, and
// is told as stopped.
#include "fixture_check/board_unit.h"
#include "fixture_check/cell_index.h"
#include "fixture_check/check_board.h"
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr size_t DefaultMaxFindings = 1'000'000;

enum class Rule : uint8_t { Pitch, Outside, Edge, OtherNet, DuplicateName, UnknownType };
inline constexpr std::array<Rule, 6> Rules{Rule::Pitch,    Rule::Outside,       Rule::Edge,
                                           Rule::OtherNet, Rule::DuplicateName, Rule::UnknownType};

struct CheckSettings {
    BoardUnit unit = BoardUnit::Inch;
    bool unitGuessed = true;
    bool unitFromFile = false; // the unit the file states, not yet changed
    // In the unit.
    double edge = 0.1, touch = 0.01, defaultProbe = 0.1;
    // Probe sizes given by hand, by type, in the unit; such a type is no longer unknown.
    QHash<QString, double> probeSizes;
    // How many findings a rule lists at most.
    size_t maxFindings = DefaultMaxFindings;
};

// The limits' defaults (0.100, 0.010 and 0.100 inch) in the unit chosen, or else in the
// unit the file states, or else in the unit guessed from the spacing of the board's pins
// (of the top, the bottom or both sides) or from its size.
CheckSettings DefaultCheckSettings(const CheckBoard& board, std::optional<BoardUnit> chosen = {});
// The settings in another unit: every length the same length, written in the new unit.
CheckSettings InUnit(const CheckSettings& settings, BoardUnit unit);

struct ProbeType {
    QString type;
    std::optional<double> size; // in the unit; none for an unknown type
    bool byHand = false;
    int nails = 0;
    // Over 500 mil: no probe is that wide, so the type is likely read wrongly.
    bool implausible = false;
};

// Every nail type with its size and the count of its nails, in code-point order of type.
std::vector<ProbeType> ProbeTypes(const CheckBoard& board, const CheckSettings& settings);

struct Finding {
    Rule rule = Rule::Pitch;
    bool top = true;          // the nails' side; not told for duplicate-name
    uint32_t nail = 0;        // in CheckBoard::nails; of a pair, the first by name
    uint32_t other = 0;       // pitch: the pair's second nail; other-net: the pin in the side's
                              // pins; duplicate-name: how many nails hold the name
    double distance = 0, limit = 0; // pitch, edge, other-net
};

struct CheckResult {
    std::vector<ProbeType> probeTypes;
    // By rule, then top before bottom, then by name in the board's order (a pair by its
    // first name, then its second; a nail's pins nearest first), then as the file keeps
    // them.
    std::vector<Finding> findings;
    std::array<int64_t, Rules.size()> counts{};
    // By rule: it found more than the settings' cap and lists only the first it found.
    std::array<bool, Rules.size()> truncated{};
};

// The pin of an other-net finding.
const PinRecord& FindingPin(const CheckBoard& board, const Finding& finding);

CheckResult CheckFixture(const CheckBoard& board, const CheckSettings& settings);

// Checks one board again and again as its settings change, running again only the rules
// whose settings did: a new edge clearance checks only the outline. The board must
// outlive it.
class FixtureChecker
{
public:
    explicit FixtureChecker(const CheckBoard& board);
    const CheckBoard& Board() const { return board_; }
    CheckResult Check(const CheckSettings& settings);

private:
    // What a rule found, and what it read to find it.
    template <typename Inputs> struct Kept {
        std::optional<Inputs> inputs;
        std::array<std::vector<Finding>, 2> findings;
        bool truncated = false;
    };
    // The pins on a net, or the nails, of each side by place, kept while their cells are
    // wide enough for what the rule reaches.
    struct Indexed {
        std::array<std::optional<CellIndex>, 2> sides;
        std::array<double, 2> share{}; // the cell that holds about one point
    };
    std::array<const CellIndex*, 2> Index(Indexed& indexed, bool pins, double reach);

    const CheckBoard& board_;
    size_t maxFindings_ = 0; // the cap the kept findings were found under
    Indexed pins_, nails_;
    Kept<std::vector<double>> pitch_;   // by the probe size of each type
    Kept<double> outline_;              // by the edge clearance: outside, then edge
    Kept<double> otherNet_;             // by the touch radius
    Kept<std::vector<bool>> unknown_;   // by which types have a size
    std::vector<Finding> duplicates_;   // the board's own
};

// Whether a distance falls short of a limit.
inline bool FallsShort(double distance, double limit)
{
    return distance < limit * (1 - 1e-9);
}
