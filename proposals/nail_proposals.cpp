// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/nail_proposals.h"

#include "fixture_check/board_outline.h"
#include "fixture_check/cell_index.h"
#include "lists/name_order.h"
#include "proposals/part_boxes.h"
#include "proposals/place_grid.h"
#include "proposals/probe_forces.h"
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Greedy planner for new nails: ProposeNails marks the nets still without one, then prepares for
// each chosen side a sorted candidate list, a rule checker and a grid of occupied places. It walks
// the nets once and never takes a proposal back, so every accepted probe narrows the choice for
// the nets after it. Rules that ignore probe size are answered once a pin and kept in SideRules,
// while pitch is asked of the grid afresh because it changes with each proposal. Pins travel as
// indices into the board's pin list of their side, and net numbers index the per-net vectors
// directly.
bool IsAsciiDigits(const QString& text)
{
    // all_of holds for an empty range, so emptiness is tested apart. The plain '0' to '9' range
    // leaves out digits of other scripts, which NextNumber could not carry.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The next whole number: written out digit by digit, so no name is too long for it.
QString NextNumber(QString number)
{
    // The carry runs from the last digit to the left: "129" turns its 9 into 0, then its 2 into 3,
    // and returns "130".
    for (qsizetype k = number.size() - 1; k >= 0; --k) {
        if (number[k] != u'9') {
            number[k] = QChar(number[k].unicode() + 1);
            return number;
        }
        number[k] = u'0';
    }
    // Reached when every digit was a 9: "99" has become "00" and gets a leading 1, "100".
    return QLatin1Char('1') + number;
}

// One above the largest nail name that is all digits, or 1.
QString FirstName(const CheckBoard& board)
{
    QString largest;
    for (const CheckNail& nail : board.nails) {
        const QString& name = board.Nail(nail).nail;
        if (!IsAsciiDigits(name))
            continue;
        qsizetype lead = 0;
        // Stops before the last digit, so "007" is compared as "7" and "000" still leaves "0".
        while (lead + 1 < name.size() && name[lead] == u'0')
            ++lead;
        const QStringView digits = QStringView(name).mid(lead);
        // Without leading zeros the longer number is the larger, and equal lengths compare as
        // text: "12" beats "9", "15" beats "12".
        if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > QStringView(largest)))
            largest = digits.toString();
    }
    return largest.isEmpty() ? QStringLiteral("1") : NextNumber(largest);
}

// One side's pins of the nets to reach, and what the rules but pitch say of each.
struct SideCandidates {
    bool top = false;
    // Each net's candidates in order, by net number: the range in `pins`.
    std::vector<uint32_t> pins; // in the side's CheckBoard pins
    std::vector<std::pair<uint32_t, uint32_t>> byNet; // first, count; by net number
    // Splits a net's range in two, since the sort puts its layer-0 pins first.
    std::vector<uint32_t> layerZero;                  // by net number: how many lead with layer 0
};

// Collects pin indices, sorts them, then reads each net's range off the sorted list in one pass.
// `toReach` must have an entry for every net number on the board.
SideCandidates Candidates(const CheckBoard& board, bool top, const std::vector<bool>& toReach)
{
    SideCandidates side;
    side.top = top;
    const std::vector<CheckPin>& pins = top ? board.topPins : board.bottomPins;
    for (uint32_t k = 0; k < pins.size(); ++k)
        if (pins[k].net != 0 && toReach[pins[k].net])
            side.pins.push_back(k);
    const auto layerGroup = [&](uint32_t k) { return board.Pin(top, pins[k]).layer == 0 ? 0 : 1; };
    // The net is compared first so that its pins end up side by side; the ranges in byNet depend
    // on that.
    std::sort(side.pins.begin(), side.pins.end(), [&](uint32_t a, uint32_t b) {
        const CheckPin &pa = pins[a], &pb = pins[b];
        if (pa.net != pb.net)
            return pa.net < pb.net;
        const int ga = layerGroup(a), gb = layerGroup(b);
        if (ga != gb)
            return ga < gb;
        const PinRecord &ra = board.Pin(top, pa), &rb = board.Pin(top, pb);
        if (const int c = CompareCodePoints(ra.part, rb.part))
            return c < 0;
        if (const int c = CompareCodePoints(ra.name, rb.name))
            return c < 0;
        if (pa.x != pb.x)
            return pa.x < pb.x;
        return pa.y < pb.y;
    });
    // A net with no pin on this side keeps the empty range {0, 0}.
    side.byNet.assign(toReach.size(), {0, 0});
    side.layerZero.assign(toReach.size(), 0);
    for (uint32_t at = 0; at < side.pins.size(); ++at) {
        const uint32_t net = pins[side.pins[at]].net;
        // The old count is 0 only at a net's first pin, so the start is set once: a net at places
        // 4, 5 and 6 ends as {4, 3}.
        if (side.byNet[net].second++ == 0)
            side.byNet[net].first = at;
        if (layerGroup(side.pins[at]) == 0)
            ++side.layerZero[net];
    }
    return side;
}

// The rules of one side that the probe's size leaves alone: outside, edge, under-part,
// other-net, asked once a pin.
class SideRules
{
public:
    // Holds references to the board, settings and outline, so all three must outlive the object.
    SideRules(const CheckBoard& board, const CheckSettings& settings, const BoardOutline& outline, bool top)
        : board_(board), settings_(settings), outline_(outline), top_(top), parts_(*board.model, top)
    {
        const std::vector<CheckPin>& pins = top ? board.topPins : board.bottomPins;
        known_.assign(pins.size(), Unknown);
        // With no touch radius nets_ stays unset and the other-net rule turns no pin down.
        if (settings.touch > 0) {
            std::vector<CellIndex::Point> onNets;
            for (uint32_t k = 0; k < pins.size(); ++k)
                if (pins[k].net != 0)
                    onNets.push_back({pins[k].x, pins[k].y, k, pins[k].net});
            // Worked out before the points are moved into the index on the next line.
            const double cell = CellIndex::CellFor(settings.touch, CellIndex::ShareOf(onNets));
            nets_.emplace(std::move(onNets), cell);
        }
    }

    // The first of the four rules the pin fails, or none.
    std::optional<MissReason> Miss(uint32_t k)
    {
        // The answer depends on nothing a proposal changes, so it is found at the first asking and
        // kept for later probe sizes and for the tally of reasons.
        if (known_[k] == Unknown)
            known_[k] = Find(k);
        if (known_[k] == Fits)
            return std::nullopt;
        return MissReason(known_[k]);
    }

private:
    // Both lie clear of the MissReason values 0 to 4 that share the same byte.
    static constexpr uint8_t Fits = 254, Unknown = 255;

    uint8_t Find(uint32_t k) const
    {
        const CheckPin& pin = (top_ ? board_.topPins : board_.bottomPins)[k];
        if (!outline_.OnBoard(pin.x, pin.y))
            return uint8_t(MissReason::Outside);
        if (FallsShort(outline_.NearestEdge(pin.x, pin.y, settings_.edge), settings_.edge))
            return uint8_t(MissReason::Edge);
        // The pin's own part is named so that its own box does not count against it.
        if (parts_.UnderOther(pin.x, pin.y, board_.Pin(top_, pin).part))
            return uint8_t(MissReason::UnderPart);
        bool near = false;
        if (nets_)
            nets_->ForNear(pin.x, pin.y, [&](const CellIndex::Point& other) {
                // Pins of the same net, the pin itself among them, are passed over. Once one is
                // too near, the rest are no longer measured.
                if (!near && other.tag != pin.net)
                    near = FallsShort(std::hypot(other.x - pin.x, other.y - pin.y), settings_.touch);
            });
        return near ? uint8_t(MissReason::OtherNet) : Fits;
    }

    const CheckBoard& board_;
    const CheckSettings& settings_;
    const BoardOutline& outline_;
    bool top_;
    PartBoxIndex parts_;
    std::optional<CellIndex> nets_; // the side's pins on a net
    std::vector<uint8_t> known_;    // by pin: a reason, Fits or Unknown
};

// Which nets no nail reaches among those of two or more pins, by number; a layer-0 pin,
// held on both sides, counts once.
std::vector<bool> NetsToReach(const CheckBoard& board, uint32_t nets)
{
    std::vector<int> pins(nets + 1, 0);
    for (const CheckPin& pin : board.topPins)
        ++pins[pin.net];
    // The top loop has already counted the layer-0 pins. A net whose one pin is held on both sides
    // thus counts 1 and is not asked for.
    for (const CheckPin& pin : board.bottomPins)
        if (board.Pin(false, pin).layer != 0)
            ++pins[pin.net];
    std::vector<bool> reach(nets + 1, false);
    for (uint32_t n = 1; n <= nets; ++n)
        reach[n] = pins[n] >= 2;
    // Runs after the pin counts are judged, so a nail strikes its net out however many pins it
    // has.
    for (const CheckNail& nail : board.nails)
        reach[nail.net] = false;
    return reach;
}

} // namespace

QString ProbeSidesName(ProbeSides sides)
{
    switch (sides) {
    case ProbeSides::Top:
        return QStringLiteral("top");
    case ProbeSides::Both:
        return QStringLiteral("both");
    case ProbeSides::Bottom:
        break;
    }
    return QStringLiteral("bottom");
}

std::optional<ProbeSides> ProbeSidesNamed(const QString& name)
{
    // Goes through ProbeSidesName so both directions keep the same spelling; the match is exact,
    // case included.
    for (ProbeSides sides : {ProbeSides::Bottom, ProbeSides::Top, ProbeSides::Both})
        if (name == ProbeSidesName(sides))
            return sides;
    return std::nullopt;
}

QString MissReasonName(MissReason reason)
{
    switch (reason) {
    case MissReason::Outside:
        return QStringLiteral("outside");
    case MissReason::Edge:
        return QStringLiteral("edge");
    case MissReason::UnderPart:
        return QStringLiteral("under-part");
    case MissReason::OtherNet:
        return QStringLiteral("other-net");
    case MissReason::Pitch:
        break;
    }
    return QStringLiteral("pitch");
}

std::vector<ProposalProbe> ProposalProbeTypes(const CheckBoard& board, const CheckSettings& settings)
{
    QHash<QString, double> sized;
    for (const ProbeType& type : ProbeTypes(board, settings))
        if (type.size)
            sized.insert(type.type, *type.size);
    // Inserted after the board's types, so a size given by hand replaces the one found there.
    for (auto it = settings.probeSizes.cbegin(); it != settings.probeSizes.cend(); ++it)
        sized.insert(it.key(), it.value());
    std::vector<ProposalProbe> types;
    for (auto it = sized.cbegin(); it != sized.cend(); ++it)
        types.push_back({it.key(), it.value()});
    // QHash has no dependable order; the sort makes the result repeatable, and type names are
    // unique, so no tie is left.
    std::sort(types.begin(), types.end(), [](const ProposalProbe& a, const ProposalProbe& b) {
        return a.size != b.size ? a.size > b.size : CompareCodePoints(a.type, b.type) < 0;
    });
    // Keeps the list from being empty, which ProposeNails relies on when it takes the last entry
    // as the smallest probe.
    if (types.empty())
        types.push_back({QString(), settings.defaultProbe});
    return types;
}

const PinRecord& ProposalPin(const CheckBoard& board, const Proposal& proposal)
{
    return board.Pin(proposal.top, (proposal.top ? board.topPins : board.bottomPins)[proposal.pin]);
}

Proposals ProposeNails(const CheckBoard& board, const CheckSettings& settings, ProbeSides sides)
{
    Proposals result;
    result.sides = sides;
    result.probeTypes = ProposalProbeTypes(board, settings);
    // The largest net number sizes the per-net vectors. Nails are looked at too, because
    // NetsToReach writes at each nail's net.
    uint32_t nets = 0;
    for (const auto* pins : {&board.topPins, &board.bottomPins})
        for (const CheckPin& pin : *pins)
            nets = std::max(nets, pin.net);
    for (const CheckNail& nail : board.nails)
        nets = std::max(nets, nail.net);
    const std::vector<bool> toReach = NetsToReach(board, nets);

    // Bottom goes before top, so with both sides chosen a net gets a top nail only when no bottom
    // candidate fits.
    std::vector<bool> sideTop;
    if (sides != ProbeSides::Top)
        sideTop.push_back(false);
    if (sides != ProbeSides::Bottom)
        sideTop.push_back(true);

    const BoardOutline outline(board.outline);
    const std::vector<double> nailSizes = NailProbeSizes(board, settings);
    // At least as wide as every size that can be proposed, as PlaceGrid::Crowds requires: a
    // default of 50 with types of 100 and 75 gives 100.
    double cell = settings.defaultProbe;
    for (const ProposalProbe& type : result.probeTypes)
        cell = std::max(cell, type.size);
    // These three run parallel to sideTop and are indexed together by `s` below.
    std::vector<SideCandidates> candidates;
    std::vector<SideRules> rules;
    std::vector<PlaceGrid> probes;
    rules.reserve(sideTop.size());
    for (bool top : sideTop) {
        candidates.push_back(Candidates(board, top, toReach));
        rules.emplace_back(board, settings, outline, top);
        // The reference is good only within this round, as adding the next grid may move this one.
        PlaceGrid& grid = probes.emplace_back(cell);
        for (size_t i = 0; i < board.nails.size(); ++i)
            if (board.nails[i].top == top)
                grid.Add(board.nails[i].x, board.nails[i].y, nailSizes[i]);
    }

    // The nets: fewest candidates first, then by name.
    struct NetToReach {
        uint32_t net;
        int candidates;
        QString name;
    };
    std::vector<NetToReach> order;
    std::vector<QString> names(nets + 1);
    for (const auto* pins : {&board.topPins, &board.bottomPins})
        for (const CheckPin& pin : *pins)
            if (toReach[pin.net] && names[pin.net].isNull())
                names[pin.net] = board.Pin(pins == &board.topPins, pin).net;
    for (uint32_t n = 1; n <= nets; ++n) {
        if (!toReach[n])
            continue;
        // Counts the chosen sides only. With both chosen, a layer-0 pin counts once for each side.
        int count = 0;
        for (const SideCandidates& side : candidates)
            count += int(side.byNet[n].second);
        order.push_back({n, count, names[n]});
    }
    // Nets with the least choice go first, before other probes can crowd their few places.
    std::sort(order.begin(), order.end(), [](const NetToReach& a, const NetToReach& b) {
        return a.candidates != b.candidates ? a.candidates < b.candidates : CompareCodePoints(a.name, b.name) < 0;
    });
    result.netsToReach = int(order.size());

    QString name = FirstName(board);
    for (const NetToReach& net : order) {
        bool proposed = false;
        for (size_t s = 0; s < sideTop.size() && !proposed; ++s) {
            const SideCandidates& side = candidates[s];
            const auto [first, count] = side.byNet[net.net];
            const uint32_t zero = side.layerZero[net.net];
            // Half-open ranges: first 10, count 5 and zero 2 give 10 to 12, then 12 to 15.
            const std::pair<uint32_t, uint32_t> groups[] = {{first, first + zero}, {first + zero, first + count}};
            for (const auto& [begin, end] : groups) {
                // Size outranks pin order within a group: if the first pin takes only a 75 and the
                // second a 100, the second wins. The group outranks size, so a layer-0 pin with a
                // 75 beats an own-layer pin with a 100.
                for (uint32_t t = 0; t < result.probeTypes.size() && !proposed; ++t) {
                    const double size = result.probeTypes[t].size;
                    for (uint32_t at = begin; at < end && !proposed; ++at) {
                        const uint32_t k = side.pins[at];
                        const CheckPin& pin = (side.top ? board.topPins : board.bottomPins)[k];
                        if (rules[s].Miss(k) || probes[s].Crowds(pin.x, pin.y, size))
                            continue;
                        result.proposed.push_back({name, net.name, side.top, pin.x, pin.y, t, k});
                        // Entered at once, so the nets that follow keep their pitch from it.
                        probes[s].Add(pin.x, pin.y, size);
                        // Steps on only after a proposal, so unreachable nets leave no gaps in the
                        // names.
                        name = NextNumber(name);
                        proposed = true;
                    }
                }
                if (proposed)
                    break;
            }
        }
        if (proposed)
            continue;
        UnreachableNet missed{net.name, net.candidates, {}};
        const double smallest = result.probeTypes.back().size;
        for (size_t s = 0; s < sideTop.size(); ++s) {
            const SideCandidates& side = candidates[s];
            const auto [first, count] = side.byNet[net.net];
            // The grid has not changed since this net's tries, and each candidate failed them all,
            // the smallest probe included. Each therefore adds to exactly one reason, and the
            // reasons sum to the candidate count.
            for (uint32_t at = first; at < first + count; ++at) {
                const uint32_t k = side.pins[at];
                const CheckPin& pin = (side.top ? board.topPins : board.bottomPins)[k];
                const std::optional<MissReason> miss = rules[s].Miss(k);
                if (miss)
                    ++missed.reasons[size_t(*miss)];
                else if (probes[s].Crowds(pin.x, pin.y, smallest))
                    ++missed.reasons[size_t(MissReason::Pitch)];
            }
        }
        result.unreachable.push_back(std::move(missed));
    }
    // Nets were missed in order of candidate count, so they are put in name order here.
    std::sort(result.unreachable.begin(), result.unreachable.end(),
              [](const UnreachableNet& a, const UnreachableNet& b) { return CompareCodePoints(a.net, b.net) < 0; });
    return result;
}
