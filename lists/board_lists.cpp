// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/board_lists.h"

#include "lists/name_order.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

// Turns a board model's pin, nail and part arrays into rows and totals. ListBoard reads the pins
// first, because they alone create nets and the index by net name. The nails are then matched
// against that index, and only after that are the nets sorted and the coverage totals taken. The
// part rows come last, from the pin counts that one PartPins per side gathered during the pin
// loops. The text functions at the end format the finished totals and never look at the model.
template <typename Record> size_t RecordsOf(const std::vector<Record>& records, bool loadedEmpty)
{
    return loadedEmpty ? 0 : records.size();
}

// Pins per part of one side. A part's pins usually follow one another, so each run of
// them is looked up once.
class PartPins
{
public:
    // Keeps the address of the text and no copy, so the string must stay in place until the run is
    // flushed; ListBoard passes strings that sit in the model's own arrays.
    void Count(const QString& part)
    {
        // Pins of U1, U1, U1, R5 cost one hash update for U1, adding 3 when R5 arrives. The test
        // of run_ comes first because runPart_ is null before the first pin.
        if (run_ > 0 && part == *runPart_) {
            ++run_;
            return;
        }
        Flush();
        runPart_ = &part;
        run_ = 1;
    }
    // The last run has no following part to close it, so it is flushed here; otherwise its pins
    // would be missing.
    const QHash<QString, int>& Counts()
    {
        Flush();
        return counts_;
    }

private:
    void Flush()
    {
        // Adds to the count, since a part whose pins lie in several separate runs is flushed once
        // for each.
        if (run_ > 0)
            counts_[*runPart_] += run_;
        run_ = 0;
    }
    QHash<QString, int> counts_;
    const QString* runPart_ = nullptr;
    int run_ = 0;
};

void AddParts(std::vector<PartRow>& rows, const std::vector<PartBox>& boxes, size_t count, bool top,
              const QHash<QString, int>& pinsPerPart)
{
    // A box whose name no pin carries gets 0, and boxes that share a name each get that name's
    // full count.
    for (size_t i = 0; i < count; ++i)
        rows.push_back({top, i, pinsPerPart.value(boxes[i].name)});
}

} // namespace

double BoardLists::Coverage() const
{
    // The cast precedes the division: 1100 of 1178 gives about 0.934, where whole numbers would
    // give 0.
    return multiPinNets == 0 ? 1.0 : static_cast<double>(coveredNets) / multiPinNets;
}

BoardLists ListBoard(const BoardModel& model)
{
    const LoadedEmptyArrays& empty = model.LoadedEmpty;
    const size_t topPins = RecordsOf(model.TopPins, empty.TopPins);
    const size_t bottomPins = RecordsOf(model.BottomPins, empty.BottomPins);
    const size_t topNails = RecordsOf(model.TopNails, empty.TopNails);
    const size_t bottomNails = RecordsOf(model.BottomNails, empty.BottomNails);

    BoardLists lists;
    QHash<QString, size_t> netIndex;
    // A load gives equal texts one buffer: most pins find their net by its address, and
    // only the first pin of each buffer hashes the text.
    QHash<const void*, size_t> byBuffer;
    PartPins topPartPins, bottomPartPins;
    const auto countNet = [&](const QString& net) {
        if (net.isEmpty())
            return;
        auto shared = byBuffer.constFind(net.constData());
        if (shared == byBuffer.cend()) {
            auto it = netIndex.find(net);
            if (it == netIndex.end()) {
                // The new net's index is the size before push_back, so the insert has to come
                // first.
                it = netIndex.insert(net, lists.nets.size());
                lists.nets.push_back({net});
            }
            shared = byBuffer.insert(net.constData(), *it);
        }
        ++lists.nets[*shared].pins;
    };
    for (size_t i = 0; i < topPins; ++i) {
        countNet(model.TopPins[i].net);
        topPartPins.Count(model.TopPins[i].part);
    }
    for (size_t i = 0; i < bottomPins; ++i) {
        // A layer-0 pin is in both arrays; the top one has counted its net.
        if (model.BottomPins[i].layer != 0)
            countNet(model.BottomPins[i].net);
        // Counted for layer-0 pins too: part counts are per side, so such a pin belongs to its
        // part's count on both.
        bottomPartPins.Count(model.BottomPins[i].part);
    }

    lists.nails.reserve(topNails + bottomNails);
    for (bool top : {true, false}) {
        const auto& nails = top ? model.TopNails : model.BottomNails;
        for (size_t i = 0, n = top ? topNails : bottomNails; i < n; ++i) {
            const QString& net = nails[i].netName;
            NailRow row{top, i, NailReach::OnNet};
            // A nail never adds a net. An empty name is never found either, because countNet skips
            // empty texts.
            const auto it = netIndex.constFind(net);
            if (it != netIndex.cend())
                ++(top ? lists.nets[*it].topNails : lists.nets[*it].bottomNails);
            else
                row.reach = net.isEmpty() ? NailReach::NoNetName : NailReach::NetNotOnBoard;
            lists.orphanNails += row.Orphan() ? 1 : 0;
            lists.nails.push_back(row);
        }
    }

    {
        std::vector<QStringView> names;
        names.reserve(lists.nets.size());
        for (const NetRow& net : lists.nets)
            names.push_back(net.net);
        std::vector<NetRow> sorted;
        sorted.reserve(lists.nets.size());
        for (uint32_t k : SortedNames(names, NameOrder::CodePoints))
            sorted.push_back(std::move(lists.nets[k]));
        // From here on netIndex and byBuffer hold positions in the old order, so no net may be
        // looked up through them.
        lists.nets = std::move(sorted);
    }
    for (const NetRow& net : lists.nets) {
        // A net of one pin stays out of the coverage altogether, even when a nail reaches it.
        if (net.pins >= 2) {
            ++lists.multiPinNets;
            lists.coveredNets += net.Covered() ? 1 : 0;
        } else {
            ++lists.singlePinNets;
        }
    }

    const size_t topParts = RecordsOf(model.TopParts, empty.TopParts);
    const size_t bottomParts = RecordsOf(model.BottomParts, empty.BottomParts);
    lists.parts.reserve(topParts + bottomParts);
    AddParts(lists.parts, model.TopParts, topParts, true, topPartPins.Counts());
    AddParts(lists.parts, model.BottomParts, bottomParts, false, bottomPartPins.Counts());
    return lists;
}

// With 2999 of 3000 nets reached, 99.97 would round to 100.0 and is written as 99.9.
QString CoveragePercent(const BoardLists& lists)
{
    const QString percent = QString::number(lists.Coverage() * 100, 'f', 1);
    // Rounding must not claim every net while one is left.
    if (lists.coveredNets < lists.multiPinNets && percent == QLatin1String("100.0"))
        return QStringLiteral("99.9");
    return percent;
}

QString CoverageFigure(const BoardLists& lists)
{
    if (lists.multiPinNets == 0)
        return QStringLiteral("no net has two or more pins");
    return CoveragePercent(lists) + QStringLiteral(" %");
}

QString CoverageLine(const BoardLists& lists)
{
    // A fixed locale groups thousands with commas whatever the machine's own settings are.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString nets = lists.multiPinNets == 1 ? QStringLiteral("net") : QStringLiteral("nets");
    return QStringLiteral("%1 %2 with two or more pins, %3 reached by a nail: %4")
        .arg(english.toString(lists.multiPinNets), nets, english.toString(lists.coveredNets),
             CoverageFigure(lists));
}
