// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/board_compare.h"

#include "compare/compare_units.h"
#include "compare/pair_records.h"
#include "lists/board_lists.h"
#include "lists/name_order.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Works out what differs between two boards. Nails and pins take the same path: their records are
// listed as RecordRefs, PairRecords gives each record of A its partner on B, ReportPairs splits
// the outcome into changed, removed and added, and SortBy puts the lists in name order. Parts are
// compared as sets of names, and nets by walking two sorted lists. The results hold positions in
// the boards' arrays rather than copies, so they can be resolved only against the same, unaltered
// boards.
size_t HashOf(QStringView name)
{
    return qHash(name);
}

// A pin's part and name, read in place: comparing them needs no "U7.3" built.
struct PinName {
    // These views point into the board's own strings, so a PinName must not outlive the record it
    // was made from.
    QStringView part, name;
    // Part and name are compared separately: part "U1.1" with pin "2" differs from part "U1" with
    // pin "1.2", though both would join to "U1.1.2".
    bool operator==(const PinName& other) const { return part == other.part && name == other.name; }
};

size_t HashOf(const PinName& key)
{
    return qHashMulti(0, key.part, key.name);
}

// Tells `matched(i, j)` of every pair, in A's order, then `unmatchedA(i)` of every
// record of A left and `unmatchedB(j)` of every record of B left, each in its order.
template <typename Matched, typename LeftA, typename LeftB>
void ReportPairs(const std::vector<int64_t>& partner, size_t countB, Matched matched, LeftA unmatchedA,
                 LeftB unmatchedB)
{
    // The partner list has one entry per record of A: a position in B, or a negative number for
    // none. With partners {1, -1} and two records in B, this calls matched(0, 1), unmatchedA(1)
    // and then unmatchedB(0).
    std::vector<bool> taken(countB, false);
    for (size_t i = 0; i < partner.size(); ++i) {
        if (partner[i] < 0) {
            unmatchedA(i);
            continue;
        }
        taken[size_t(partner[i])] = true;
        matched(i, size_t(partner[i]));
    }
    for (size_t j = 0; j < countB; ++j)
        if (!taken[j])
            unmatchedB(j);
}

std::vector<RecordRef> NailsInOrder(const BoardContents& board)
{
    std::vector<RecordRef> refs;
    // A side flagged in LoadedEmpty counts as having no nails, whatever its array holds.
    const size_t top = board.LoadedEmpty.TopNails ? 0 : board.TopNails.size();
    const size_t bottom = board.LoadedEmpty.BottomNails ? 0 : board.BottomNails.size();
    refs.reserve(top + bottom);
    for (size_t i = 0; i < top; ++i)
        refs.push_back({true, uint32_t(i)});
    for (size_t i = 0; i < bottom; ++i)
        refs.push_back({false, uint32_t(i)});
    return refs;
}

double Distance(const FilePlace& p, const FilePlace& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Sorts records by their keys in code-point order, records of one key in the order given.
template <typename Item, typename KeyOf> void SortBy(std::vector<Item>& items, KeyOf keyOf)
{
    std::vector<QString> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(keyOf(item));
    // The views refer to the strings in keys, so keys must be complete before this line and stay
    // untouched until the sort is done.
    const std::vector<QStringView> views(keys.begin(), keys.end());
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    // SortedNames yields positions in the unsorted list, so items are copied out in that order and
    // replaced only afterwards.
    for (uint32_t k : SortedNames(views, NameOrder::CodePoints))
        sorted.push_back(items[k]);
    items = std::move(sorted);
}

void CompareNails(const BoardModel& a, const BoardModel& b, BoardDifferences& out)
{
    const std::vector<RecordRef> nailsA = NailsInOrder(a), nailsB = NailsInOrder(b);
    const auto nameA = [&](size_t i) { return QStringView(NailOf(a, nailsA[i]).nail); };
    const auto nameB = [&](size_t j) { return QStringView(NailOf(b, nailsB[j]).nail); };
    const auto spot = [](const BoardContents& board, const std::vector<RecordRef>& nails) {
        return [&board, &nails](size_t i) {
            const FilePlace& place = NailPlace(board, nails[i]);
            // The side is part of the spot, so nails at equal coordinates on opposite sides do not
            // count as being at the same place.
            return Spot{nails[i].top ? 1 : 2, place.x, place.y};
        };
    };
    // HashOf is overloaded and cannot be passed by its bare name to a template; the lambda picks
    // the overload.
    const std::vector<int64_t> partner = PairRecords(nailsA.size(), nailsB.size(), nameA, nameB,
                                                     [](QStringView name) { return HashOf(name); }, spot(a, nailsA),
                                                     spot(b, nailsB));
    ReportPairs(
        partner, nailsB.size(),
        [&](size_t i, size_t j) {
            const NailRecord &from = NailOf(a, nailsA[i]), &to = NailOf(b, nailsB[j]);
            const double distance = Distance(NailPlace(a, nailsA[i]), NailPlace(b, nailsB[j]));
            uint8_t changes = 0;
            // The comparison is strict: a pair exactly the tolerance apart has not moved, and at
            // tolerance 0 any measurable distance counts.
            if (distance > out.tolerance)
                changes |= Moved;
            if (nailsA[i].top != nailsB[j].top)
                changes |= Side;
            if (from.netName != to.netName)
                changes |= Net;
            if (from.type != to.type)
                changes |= Type;
            if (from.grid != to.grid)
                changes |= Grid;
            // A pair without a change is dropped. The distance is kept for the others even when
            // Moved is not set, as for a nail that shifted within the tolerance but changed its
            // net.
            if (changes)
                out.nailsChanged.push_back({nailsA[i], nailsB[j], changes, distance});
        },
        [&](size_t i) { out.nailsRemoved.push_back(nailsA[i]); },
        [&](size_t j) { out.nailsAdded.push_back(nailsB[j]); });
    // Removed refs index board A and added ones board B, so each list must be resolved against its
    // own board. A changed pair shares one name, and A's is used.
    SortBy(out.nailsRemoved, [&](RecordRef ref) { return NailOf(a, ref).nail; });
    SortBy(out.nailsAdded, [&](RecordRef ref) { return NailOf(b, ref).nail; });
    SortBy(out.nailsChanged, [&](const ChangedRecord& c) { return NailOf(a, c.a).nail; });
}

void ComparePins(const BoardModel& a, const BoardModel& b, BoardDifferences& out)
{
    // Going through the table order lists a layer-0 pin once, though both sides' arrays hold it;
    // joining the arrays would pair it twice.
    const std::vector<RecordRef> pinsA = PinsInTableOrder(a), pinsB = PinsInTableOrder(b);
    const auto key = [](const BoardContents& board, const std::vector<RecordRef>& pins) {
        return [&board, &pins](size_t i) {
            const PinRecord& pin = PinOf(board, pins[i]);
            return PinName{QStringView(pin.part), QStringView(pin.name)};
        };
    };
    const auto spot = [](const BoardContents& board, const std::vector<RecordRef>& pins) {
        return [&board, &pins](size_t i) {
            const FilePlace& place = PinPlace(board, pins[i]);
            // The layer takes the place that the side has for nails, so a pin whose layer changed
            // is not at the same spot even with equal coordinates.
            return Spot{PinOf(board, pins[i]).layer, place.x, place.y};
        };
    };
    const std::vector<int64_t> partner =
        PairRecords(pinsA.size(), pinsB.size(), key(a, pinsA), key(b, pinsB),
                    [](const PinName& name) { return HashOf(name); }, spot(a, pinsA), spot(b, pinsB));
    ReportPairs(
        partner, pinsB.size(),
        [&](size_t i, size_t j) {
            const PinRecord &from = PinOf(a, pinsA[i]), &to = PinOf(b, pinsB[j]);
            const double distance = Distance(PinPlace(a, pinsA[i]), PinPlace(b, pinsB[j]));
            uint8_t changes = 0;
            if (distance > out.tolerance)
                changes |= Moved;
            if (from.layer != to.layer)
                changes |= Layer;
            if (from.net != to.net)
                changes |= Net;
            if (changes)
                out.pinsChanged.push_back({pinsA[i], pinsB[j], changes, distance});
        },
        [&](size_t i) { out.pinsRemoved.push_back(pinsA[i]); },
        [&](size_t j) { out.pinsAdded.push_back(pinsB[j]); });

    // Keys are sorted as whole texts: "U1.10" against "U1.1" as the key reads.
    SortBy(out.pinsRemoved, [&](RecordRef ref) { return PinLabel(PinOf(a, ref)); });
    SortBy(out.pinsAdded, [&](RecordRef ref) { return PinLabel(PinOf(b, ref)); });
    SortBy(out.pinsChanged, [&](const ChangedRecord& c) { return PinLabel(PinOf(a, c.a)); });
}

// Part names of the pins of a board, each once.
QSet<QString> PartsOf(const BoardContents& board)
{
    QSet<QString> parts;
    // Points at the part name last inserted, inside the board's own records, so no string is
    // copied. It carries over from the top array to the bottom one.
    const QString* previous = nullptr;
    for (bool top : {true, false}) {
        const std::vector<PinRecord>& pins = top ? board.TopPins : board.BottomPins;
        if (top ? board.LoadedEmpty.TopPins : board.LoadedEmpty.BottomPins)
            continue;
        // A part's pins mostly follow one another: each run is looked up once.
        for (const PinRecord& pin : pins)
            if (!previous || pin.part != *previous)
                parts.insert(*(previous = &pin.part));
    }
    return parts;
}

QStringList OnlyIn(const QSet<QString>& these, const QSet<QString>& others)
{
    QStringList only;
    for (const QString& part : these)
        if (!others.contains(part))
            only << part;
    // A QSet has no dependable order, so the names are sorted to give the same list each time.
    std::sort(only.begin(), only.end(), [](const QString& x, const QString& y) { return CompareCodePoints(x, y) < 0; });
    return only;
}

void CompareCoverageOf(const BoardModel& a, const BoardModel& b, BoardDifferences& out)
{
    const BoardLists listsA = ListBoard(a), listsB = ListBoard(b);
    out.coverage.a = listsA.Coverage();
    out.coverage.b = listsB.Coverage();
    out.coverage.figureA = CoverageFigure(listsA);
    out.coverage.figureB = CoverageFigure(listsB);
    // Both lists of nets are in code-point order: walk them side by side.
    auto x = listsA.nets.begin(), y = listsB.nets.begin();
    // The side with the smaller name steps on, so a net found on one board alone is passed over.
    // With GND, VCC on A and SDA, VCC on B, GND is skipped, then SDA, and VCC is compared. Once
    // either list ends, the rest of the other can have no counterpart.
    while (x != listsA.nets.end() && y != listsB.nets.end()) {
        const int c = CompareCodePoints(x->net, y->net);
        if (c < 0) {
            ++x;
        } else if (c > 0) {
            ++y;
        } else {
            // A net counts only if it has at least two pins on both boards. Covered on A but not
            // on B is lost; the reverse is gained.
            if (x->pins >= 2 && y->pins >= 2 && x->Covered() != y->Covered())
                (x->Covered() ? out.coverage.lostNets : out.coverage.gainedNets) << x->net;
            ++x;
            ++y;
        }
    }
}

} // namespace

QStringList ChangeNames(uint8_t changes)
{
    // The order of this table is the order of the names returned: a value of 9, Moved and Net,
    // gives "moved", "net".
    static const std::pair<Change, const char*> names[] = {{Moved, "moved"}, {Side, "side"}, {Layer, "layer"},
                                                           {Net, "net"},     {Type, "type"}, {Grid, "grid"}};
    QStringList list;
    for (const auto& [bit, name] : names)
        if (changes & bit)
            list << QLatin1String(name);
    return list;
}

bool BoardDifferences::Empty() const
{
    return nailsAdded.empty() && nailsRemoved.empty() && nailsChanged.empty() && pinsAdded.empty() &&
           pinsRemoved.empty() && pinsChanged.empty() && partsAdded.isEmpty() && partsRemoved.isEmpty() &&
           coverage.lostNets.isEmpty() && coverage.gainedNets.isEmpty();
}

std::vector<RecordRef> PinsInTableOrder(const BoardContents& board)
{
    const std::vector<PinRecord>& top = board.TopPins;
    const std::vector<PinRecord>& bottom = board.BottomPins;
    const size_t nTop = board.LoadedEmpty.TopPins ? 0 : top.size();
    const size_t nBottom = board.LoadedEmpty.BottomPins ? 0 : bottom.size();
    std::vector<RecordRef> refs;
    refs.reserve(nTop + nBottom);
    size_t i = 0, j = 0;
    // Each round takes the one-sided pins up to the next layer-0 pin, top first, then that shared
    // pin. With layers 1, 0, 1 on top and 0, 2 on the bottom, the result is top 0, top 1, top 2,
    // bottom 1. This relies on both arrays holding the shared pins in the same order.
    while (i < nTop || j < nBottom) {
        while (i < nTop && top[i].layer != 0)
            refs.push_back({true, uint32_t(i++)});
        while (j < nBottom && bottom[j].layer != 0)
            refs.push_back({false, uint32_t(j++)});
        // Both sides now stand at the same layer-0 row, or one side has run out.
        if (i < nTop) {
            // The shared pin is referred to through the top array, and its copy in the bottom
            // array is stepped over.
            refs.push_back({true, uint32_t(i++)});
            if (j < nBottom)
                ++j;
        } else if (j < nBottom) {
            // Reached when the top has run out, for instance because it is flagged as loaded
            // empty; the layer-0 pin is then taken from the bottom array.
            refs.push_back({false, uint32_t(j++)});
        }
    }
    return refs;
}

const NailRecord& NailOf(const BoardContents& board, RecordRef ref)
{
    // Both choices are vectors of one type, so the expression refers to the board's own array and
    // the returned reference stays valid with it. The index is not checked.
    return (ref.top ? board.TopNails : board.BottomNails)[ref.index];
}

const PinRecord& PinOf(const BoardContents& board, RecordRef ref)
{
    return (ref.top ? board.TopPins : board.BottomPins)[ref.index];
}

const FilePlace& NailPlace(const BoardContents& board, RecordRef ref)
{
    // Places are kept in arrays parallel to the records, so one index must mean the same nail in
    // both.
    return (ref.top ? board.TopNailsInFile : board.BottomNailsInFile)[ref.index];
}

const FilePlace& PinPlace(const BoardContents& board, RecordRef ref)
{
    return (ref.top ? board.TopPinsInFile : board.BottomPinsInFile)[ref.index];
}

namespace {

BoardDifferences CompareRecords(const BoardModel& a, const BoardModel& b, double tolerance)
{
    BoardDifferences out;
    // Must be set before the comparisons below, which read the tolerance from the result itself.
    out.tolerance = tolerance;
    CompareNails(a, b, out);
    ComparePins(a, b, out);
    const QSet<QString> partsA = PartsOf(a), partsB = PartsOf(b);
    // The order of the arguments decides the meaning: names on B but not on A are added, and the
    // reverse are removed.
    out.partsAdded = OnlyIn(partsB, partsA);
    out.partsRemoved = OnlyIn(partsA, partsB);
    CompareCoverageOf(a, b, out);
    return out;
}

} // namespace

BoardDifferences CompareBoards(const BoardModel& a, const BoardModel& b, double tolerance)
{
    BoardDifferences out = CompareRecords(a, b, tolerance);
    out.warnings = UnitWarnings(a, b);
    return out;
}

BoardDifferences CompareAgain(const BoardModel& a, const BoardModel& b, double tolerance,
                              const BoardDifferences& before)
{
    // The tolerance plays no part in the pairing; it decides only the Moved bit, and through it
    // which pairs are listed as changed.
    BoardDifferences out = CompareRecords(a, b, tolerance);
    out.warnings = before.warnings;
    return out;
}
