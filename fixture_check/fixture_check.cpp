// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/fixture_check.h"

#include "fixture_check/pin_spacing.h"
#include "fixture_check/probe_size.h"
#include "fixture_check/rules.h"
#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

// Turns a board and its settings into a list of findings that is sorted by rule and capped. The
// settings hold lengths in one unit, ProbeTypes resolves each nail type to a size in that unit,
// and FixtureChecker::Check feeds sizes and limits to the rules, then joins their lists in the
// order of Rules. Between calls the checker keeps each rule's findings beside the inputs they came
// from, along with the cell indexes, so two calls on one checker must not overlap. ListInOrder and
// ListNailByNail bring findings gathered in another nail order into the list's order, the second
// under a cap.
CheckSettings DefaultCheckSettings(const CheckBoard& board, std::optional<BoardUnit> chosen)
{
    CheckSettings settings;
    const FoundUnit found =
        board.model ? FindBoardUnit(*board.model) : FoundUnit{GuessBoardUnit(board.boardWidth, board.boardHeight)};
    settings.unit = chosen.value_or(found.unit);
    // With a unit chosen both flags are false; without one exactly one of them is true.
    settings.unitGuessed = !chosen && !found.stated;
    settings.unitFromFile = !chosen && found.stated;
    settings.edge = ConvertLength(0.1, BoardUnit::Inch, settings.unit);
    settings.touch = ConvertLength(0.01, BoardUnit::Inch, settings.unit);
    settings.defaultProbe = ConvertLength(0.1, BoardUnit::Inch, settings.unit);
    return settings;
}

CheckSettings InUnit(const CheckSettings& settings, BoardUnit unit)
{
    CheckSettings converted = settings;
    converted.unit = unit;
    // The old unit is read from `settings`, since converted.unit already holds the new one.
    converted.edge = ConvertLength(settings.edge, settings.unit, unit);
    converted.touch = ConvertLength(settings.touch, settings.unit, unit);
    converted.defaultProbe = ConvertLength(settings.defaultProbe, settings.unit, unit);
    for (auto it = converted.probeSizes.begin(); it != converted.probeSizes.end(); ++it)
        it.value() = ConvertLength(it.value(), settings.unit, unit);
    return converted;
}

std::vector<ProbeType> ProbeTypes(const CheckBoard& board, const CheckSettings& settings)
{
    std::vector<ProbeType> types(board.types.size());
    // Entry t stands for board.types[t], so a nail's type number indexes both.
    for (size_t t = 0; t < types.size(); ++t) {
        ProbeType& type = types[t];
        type.type = board.types[t];
        const auto byHand = settings.probeSizes.constFind(type.type);
        type.byHand = byHand != settings.probeSizes.cend();
        // A size given by hand wins over the one read from the type's name, which may be none.
        type.size = type.byHand ? std::optional(*byHand) : ProbeSizeOfType(type.type, settings.unit);
        // Compared in mil whatever the unit. The margin keeps a rounding error from flagging
        // exactly 500 mil, such as 0.5 inch; a type without a size is not flagged.
        type.implausible = type.size && ConvertLength(*type.size, settings.unit, BoardUnit::Mil) > 500 * (1 + 1e-9);
    }
    for (const CheckNail& nail : board.nails)
        ++types[nail.type].nails;
    return types;
}

const PinRecord& FindingPin(const CheckBoard& board, const Finding& finding)
{
    // Only for other-net findings: `other` counts within the pins of the nail's own side, and
    // means something else under the other rules.
    const bool top = board.nails[finding.nail].top;
    return board.Pin(top, (top ? board.topPins : board.bottomPins)[finding.other]);
}

void ListInOrder(const CheckBoard& board, const std::vector<Finding>& found, std::vector<Finding>& out)
{
    // A counting sort by the nails' places in the list.
    std::vector<uint32_t> start(board.nails.size() + 1, 0);
    // Counting one place further on makes the running sum give each place its first slot. Places
    // with 2, 0 and 1 findings give start = 0, 2, 2, 3, so the nail at place 2 writes at slot 2.
    for (const Finding& f : found)
        ++start[board.listedAt[f.nail] + 1];
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    const size_t before = out.size();
    out.resize(before + found.size());
    // Taking `found` from front to back keeps a nail's findings in the order they were found; what
    // `out` held before stays in front.
    for (const Finding& f : found)
        out[before + start[board.listedAt[f.nail]]++] = f;
}

bool ListNailByNail(const CheckBoard& board, size_t cap, const FindForNail& find, std::vector<Finding>& out)
{
    std::vector<Finding> found;
    // Where each nail's own lie in `found`, once looked at.
    constexpr size_t notYet = std::numeric_limits<size_t>::max();
    // A nail looked at without findings gets two equal bounds, not notYet, so it is not searched
    // again.
    std::vector<std::pair<size_t, size_t>> own(board.nails.size(), {notYet, notYet});
    for (const uint32_t i : board.nearby) {
        const size_t first = found.size();
        find(i, found);
        own[i] = {first, found.size()};
        if (found.size() <= cap)
            continue;
        // Too many: those kept are the first listed, each nail's found again only when it
        // was not looked at yet.
        const size_t before = out.size();
        // `find` must append the same findings whenever it is asked about a nail, as some are
        // copied here and others found anew. The last nail may overshoot: with a cap of 2 and two
        // findings a nail, 4 are gathered and the resize cuts them to 2.
        for (const uint32_t j : board.listed) {
            if (out.size() - before > cap)
                break;
            if (own[j].first == notYet)
                find(j, out);
            else
                out.insert(out.end(), found.begin() + ptrdiff_t(own[j].first), found.begin() + ptrdiff_t(own[j].second));
        }
        out.resize(before + cap);
        return false;
    }
    ListInOrder(board, found, out);
    return true;
}

FixtureChecker::FixtureChecker(const CheckBoard& board) : board_(board)
{
    // Names depend on the board alone, so this rule runs once here and not in Check.
    CheckDuplicateNames(board_, duplicates_);
}

// The pointers returned lead into `indexed` and hold until a later call makes that side's index
// again.
std::array<const CellIndex*, 2> FixtureChecker::Index(Indexed& indexed, bool pins, double reach)
{
    // Nothing is nearer than no reach at all.
    if (!(reach > 0))
        return {};
    std::array<const CellIndex*, 2> sides{};
    for (size_t side = 0; side < 2; ++side) {
        std::optional<CellIndex>& index = indexed.sides[side];
        // Made again when its cells are too narrow for the reach, or much wider than the
        // reach wants.
        const bool fits = index && index->Cell() >= reach &&
                          index->Cell() <= 2 * CellIndex::CellFor(reach, indexed.share[side]);
        if (!fits) {
            std::vector<CellIndex::Point> points;
            if (pins) {
                // A pin without a net is on no other net.
                const std::vector<CheckPin>& sidePins = side == 0 ? board_.topPins : board_.bottomPins;
                // The point carries k, the pin's place in the side's full list, so leaving out
                // pins without a net does not shift the numbers.
                for (uint32_t k = 0; k < sidePins.size(); ++k)
                    if (sidePins[k].net != 0)
                        points.push_back({sidePins[k].x, sidePins[k].y, k, sidePins[k].net});
            } else {
                // Nails of either side keep their number in board.nails, as Finding::nail needs.
                for (uint32_t i = 0; i < board_.nails.size(); ++i)
                    if (board_.nails[i].top == (side == 0))
                        points.push_back({board_.nails[i].x, board_.nails[i].y, i});
            }
            // Taken before the points are moved away. It depends on them alone, so it still holds
            // when the reach changes.
            indexed.share[side] = CellIndex::ShareOf(points);
            index.emplace(std::move(points), CellIndex::CellFor(reach, indexed.share[side]));
        }
        sides[side] = &*index;
    }
    return sides;
}

CheckResult FixtureChecker::Check(const CheckSettings& settings)
{
    CheckResult result;
    result.probeTypes = ProbeTypes(board_, settings);
    std::vector<bool> sized(result.probeTypes.size());
    std::vector<double> typeSize(result.probeTypes.size());
    for (size_t t = 0; t < sized.size(); ++t) {
        sized[t] = result.probeTypes[t].size.has_value();
        typeSize[t] = result.probeTypes[t].size.value_or(settings.defaultProbe);
    }

    // Each rule runs again only when what it reads has changed, or the cap.
    if (std::exchange(maxFindings_, settings.maxFindings) != settings.maxFindings) {
        // Only these two rules are given the cap; the others are cut while joining, so a new cap
        // need not run them again.
        pitch_.inputs.reset();
        otherNet_.inputs.reset();
    }
    // Empty inputs differ from any value, so the first call runs the rule. The sizes compared
    // include the default, so a new default probe size matters only if some type has no size of
    // its own.
    if (pitch_.inputs != typeSize) {
        std::vector<double> probeSize(board_.nails.size());
        for (size_t i = 0; i < probeSize.size(); ++i)
            probeSize[i] = typeSize[board_.nails[i].type];
        pitch_.findings[0].clear();
        const double reach = PitchReach(probeSize);
        pitch_.truncated = !CheckPitch(board_, probeSize, reach, Index(nails_, false, reach),
                                       settings.maxFindings, pitch_.findings[0]);
        pitch_.inputs = typeSize;
    }
    if (outline_.inputs != settings.edge) {
        outline_.findings = {};
        // One pass fills both lists, outside and edge, so a new clearance replaces both.
        CheckOutline(board_, settings.edge, outline_.findings[0], outline_.findings[1]);
        outline_.inputs = settings.edge;
    }
    if (otherNet_.inputs != settings.touch) {
        otherNet_.findings[0].clear();
        otherNet_.truncated = !CheckOtherNet(board_, settings.touch, Index(pins_, true, settings.touch),
                                             settings.maxFindings, otherNet_.findings[0]);
        otherNet_.inputs = settings.touch;
    }
    // Only having a size counts: changing one from 0.05 to 0.06 does not run this again.
    if (unknown_.inputs != sized) {
        unknown_.findings[0].clear();
        CheckUnknownTypes(board_, sized, unknown_.findings[0]);
        unknown_.inputs = sized;
    }

    // The order must match the values of Rule, which index this array.
    const std::array<const std::vector<Finding>*, Rules.size()> byRule{
        &pitch_.findings[0], &outline_.findings[0], &outline_.findings[1],
        &otherNet_.findings[0], &duplicates_, &unknown_.findings[0]};
    // The rules that find at most one finding a nail find them all, and are cut here.
    const auto kept = [&](Rule rule) { return std::min(byRule[size_t(rule)]->size(), settings.maxFindings); };
    size_t total = 0;
    for (Rule rule : Rules)
        total += kept(rule);
    result.findings.reserve(total);
    for (Rule rule : Rules) {
        const std::vector<Finding>& findings = *byRule[size_t(rule)];
        result.counts[size_t(rule)] = int64_t(kept(rule));
        result.truncated[size_t(rule)] = findings.size() > settings.maxFindings;
        result.findings.insert(result.findings.end(), findings.begin(), findings.begin() + ptrdiff_t(kept(rule)));
    }
    // These two rules stop at the cap themselves, so the size comparison in the loop cannot tell;
    // their own flags replace its answer.
    result.truncated[size_t(Rule::Pitch)] = pitch_.truncated;
    result.truncated[size_t(Rule::OtherNet)] = otherNet_.truncated;
    return result;
}

CheckResult CheckFixture(const CheckBoard& board, const CheckSettings& settings)
{
    // The checker is gone on return, but the result holds copies of the findings.
    return FixtureChecker(board).Check(settings);
}
