// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/check_board.h"

#include "fixture_check/cell_index.h"
#include "fixture_check/sort_by_key.h"
#include "lists/name_order.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>

namespace {

template <typename Record>
size_t RecordCount(const std::vector<Record>& records, bool loadedEmpty)
{
    return loadedEmpty ? 0 : records.size();
}

std::vector<CheckPin> PinsOf(const std::vector<FilePlace>& places, bool loadedEmpty)
{
    std::vector<CheckPin> taken(RecordCount(places, loadedEmpty));
    for (size_t i = 0; i < taken.size(); ++i)
        taken[i] = {places[i].x, places[i].y, uint32_t(i), 0};
    return taken;
}

// Numbers the nets of every pin and nail: equal texts, equal numbers, and 0 for none. A
// load keeps each text once and shares it, so the texts are gathered by where they are
// kept, and only one of each place is looked up.
void NumberNets(CheckBoard& board)
{
    // Every pin's and nail's net by where its text is kept, in one list: top pins, bottom
    // pins, nails.
    std::vector<const QString*> nets;
    nets.reserve(board.topPins.size() + board.bottomPins.size() + board.nails.size());
    for (bool top : {true, false})
        for (const CheckPin& pin : top ? board.topPins : board.bottomPins)
            nets.push_back(&board.Pin(top, pin).net);
    for (const CheckNail& nail : board.nails)
        nets.push_back(&board.Nail(nail).netName);
    std::vector<std::pair<uint64_t, uint32_t>> byPlace;
    byPlace.reserve(nets.size());
    for (uint32_t k = 0; k < nets.size(); ++k)
        if (!nets[k]->isEmpty())
            byPlace.emplace_back(uint64_t(reinterpret_cast<uintptr_t>(nets[k]->constData())), k);
    SortByKey(byPlace);
    std::vector<uint32_t> numbers(nets.size(), 0);
    QHash<QString, uint32_t> byText;
    uint32_t number = 0;
    for (size_t k = 0; k < byPlace.size(); ++k) {
        if (k == 0 || byPlace[k].first != byPlace[k - 1].first) {
            const QString& net = *nets[byPlace[k].second];
            auto known = byText.constFind(net);
            if (known == byText.cend())
                known = byText.insert(net, uint32_t(byText.size() + 1));
            number = *known;
        }
        numbers[byPlace[k].second] = number;
    }
    size_t k = 0;
    for (bool top : {true, false})
        for (CheckPin& pin : top ? board.topPins : board.bottomPins)
            pin.net = numbers[k++];
    for (CheckNail& nail : board.nails)
        nail.net = numbers[k++];
}

// Each side's nails by place: in cells about as many as the nails, row by row.
std::vector<uint32_t> NailsByPlace(const CheckBoard& board)
{
    std::vector<uint32_t> order;
    order.reserve(board.nails.size());
    for (bool top : {true, false}) {
        std::vector<CellIndex::Point> points;
        constexpr double far = std::numeric_limits<double>::infinity();
        double x0 = far, x1 = -far, y0 = far, y1 = -far;
        for (uint32_t i = 0; i < board.nails.size(); ++i) {
            const CheckNail& nail = board.nails[i];
            if (nail.top != top)
                continue;
            points.push_back({nail.x, nail.y, i});
            x0 = std::min(x0, nail.x), x1 = std::max(x1, nail.x);
            y0 = std::min(y0, nail.y), y1 = std::max(y1, nail.y);
        }
        const double n = double(std::max<size_t>(points.size(), 1));
        double cell = std::sqrt((x1 - x0) * (y1 - y0) / n);
        if (!(cell > 0))
            cell = std::max(x1 - x0, y1 - y0) / n;
        const CellIndex byPlace(points, cell > 0 && std::isfinite(cell) ? cell : 1);
        for (const CellIndex::Point& point : byPlace.Points())
            order.push_back(point.id);
    }
    return order;
}

// Ranks the nails' names: sorted once, so that ordering findings compares whole numbers.
void RankNames(CheckBoard& board, NameOrder order)
{
    const auto name = [&board](uint32_t k) -> const QString& { return board.Nail(board.nails[k]).nail; };
    std::vector<QStringView> names;
    names.reserve(board.nails.size());
    for (const CheckNail& nail : board.nails)
        names.push_back(board.Nail(nail).nail);
    const std::vector<uint32_t> byName = SortedNames(names, order);
    uint32_t rank = 0;
    for (size_t k = 0; k < byName.size(); ++k) {
        if (k > 0 && name(byName[k - 1]) != name(byName[k]))
            ++rank;
        board.nails[byName[k]].nameRank = rank;
    }
    // Sorted by name, stably, from the order kept: each side's nails in listed order.
    board.listed.reserve(byName.size());
    for (bool top : {true, false})
        std::copy_if(byName.begin(), byName.end(), std::back_inserter(board.listed),
                     [&board, top](uint32_t k) { return board.nails[k].top == top; });
    board.listedAt.resize(board.listed.size());
    for (uint32_t at = 0; at < board.listed.size(); ++at)
        board.listedAt[board.listed[at]] = at;
}

// Each nail's type as a number, so a check sizes each type once.
void NumberTypes(CheckBoard& board)
{
    QHash<QString, uint32_t> numbers;
    for (const CheckNail& nail : board.nails)
        numbers.insert(board.Nail(nail).type, 0);
    const QList<QString> types = numbers.keys();
    board.types.assign(types.begin(), types.end());
    std::sort(board.types.begin(), board.types.end(),
              [](const QString& a, const QString& b) { return CompareCodePoints(a, b) < 0; });
    for (uint32_t t = 0; t < board.types.size(); ++t)
        numbers[board.types[t]] = t;
    for (CheckNail& nail : board.nails)
        nail.type = numbers.value(board.Nail(nail).type);
}

} // namespace

CheckBoard TakeCheckBoard(const BoardModel& model, NameOrder order)
{
    CheckBoard board;
    board.model = &model;
    board.boardWidth = model.BoardWidth;
    board.boardHeight = model.BoardHeight;
    const LoadedEmptyArrays& empty = model.LoadedEmpty;
    // A model made otherwise than by a load has no places: nothing to check.
    if (model.TopPinsInFile.size() != model.TopPins.size() || model.BottomPinsInFile.size() != model.BottomPins.size() ||
        model.TopNailsInFile.size() != model.TopNails.size() ||
        model.BottomNailsInFile.size() != model.BottomNails.size() || model.OutlineInFile.size() != model.Outline.size())
        return board;
    board.topPins = PinsOf(model.TopPinsInFile, empty.TopPins);
    board.bottomPins = PinsOf(model.BottomPinsInFile, empty.BottomPins);
    for (bool top : {true, false}) {
        const auto& places = top ? model.TopNailsInFile : model.BottomNailsInFile;
        const size_t n = RecordCount(places, top ? empty.TopNails : empty.BottomNails);
        for (size_t i = 0; i < n; ++i)
            board.nails.push_back({places[i].x, places[i].y, top, uint32_t(i), 0, 0, 0});
    }
    board.outline.reserve(model.Outline.size());
    for (size_t k = 0; k < model.Outline.size(); ++k)
        board.outline.push_back({model.OutlineInFile[k].x, model.OutlineInFile[k].y, model.Outline[k].group});
    RankNames(board, order);
    NumberTypes(board);
    NumberNets(board);
    board.nearby = NailsByPlace(board);
    return board;
}
