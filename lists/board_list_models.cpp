// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/board_list_models.h"

namespace {

// Supplies the rows and cell values of three tables: parts, nets and nails. A row id indexes the
// matching array in BoardLists; part and nail rows hold a side and an index that lead on to the
// board's own record, while net rows carry their own values. Show sets the board and lists that
// the models read through plain pointers, so both must outlive their use here. Cell methods use
// lists_ unchecked and need an id below RowTotal.
const QString& SideText(bool top)
{
    static const QString topSide = QStringLiteral("Top"), bottomSide = QStringLiteral("Bottom");
    return top ? topSide : bottomSide;
}

// The record at `index` of an array, or none when the array has changed under the list.
template <typename Record> const Record* At(const std::vector<Record>& records, size_t index)
{
    // The pointer leads into the vector itself, so it must not be kept across a change to that
    // vector.
    return index < records.size() ? &records[index] : nullptr;
}

} // namespace

void BoardListModel::Show(const BoardModel* board, const BoardLists* lists)
{
    Refresh([&] {
        board_ = board;
        // Without a board the lists are dropped too, so RowTotal gives 0 and no id is valid.
        lists_ = board ? lists : nullptr;
    });
}

PartsTableModel::PartsTableModel(QObject* parent)
    : BoardListModel({QStringLiteral("Part"), QStringLiteral("Side"), QStringLiteral("Pins")}, parent)
{
}

size_t PartsTableModel::RowTotal() const
{
    return lists_ ? lists_->parts.size() : 0;
}

bool PartsTableModel::IsNumber(int column) const
{
    return column == Pins;
}

const QString& PartsTableModel::KeyAt(size_t id) const
{
    const PartRow& row = lists_->parts[id];
    // The row's side picks the array, because the same index means a different part on each side.
    const PartBox* box = At(row.top ? board_->TopParts : board_->BottomParts, row.index);
    return box ? box->name : NoText();
}

QString PartsTableModel::TextAt(size_t id, int column) const
{
    // Any column but Side gets the part's name; Pins is numeric and is answered by NumberAt.
    return column == Side ? SideText(lists_->parts[id].top) : KeyAt(id);
}

double PartsTableModel::NumberAt(size_t id, int) const
{
    return lists_->parts[id].pins;
}

NetsTableModel::NetsTableModel(QObject* parent)
    : BoardListModel({QStringLiteral("Net"), QStringLiteral("Pins"), QStringLiteral("Top nails"),
                      QStringLiteral("Bottom nails"), QStringLiteral("Covered")},
                     parent)
{
}

void NetsTableModel::SetOnlyUncovered(bool only)
{
    onlyUncovered_ = only;
    // The flag has to be set first, since Keeps reads it to decide which nets stay.
    Reselect();
}

size_t NetsTableModel::RowTotal() const
{
    return lists_ ? lists_->nets.size() : 0;
}

bool NetsTableModel::IsNumber(int column) const
{
    return column == Pins || column == TopNails || column == BottomNails;
}

const QString& NetsTableModel::KeyAt(size_t id) const
{
    return lists_->nets[id].net;
}

QString NetsTableModel::TextAt(size_t id, int column) const
{
    // A net of one pin is listed with its own mark: coverage does not count it.
    static const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No"),
                         singleYes = QStringLiteral("Yes (single pin)"),
                         singleNo = QStringLiteral("No (single pin)");
    const NetRow& net = lists_->nets[id];
    if (column != Covered)
        return net.net;
    if (net.pins < 2)
        return net.Covered() ? singleYes : singleNo;
    return net.Covered() ? yes : no;
}

double NetsTableModel::NumberAt(size_t id, int column) const
{
    const NetRow& net = lists_->nets[id];
    // Any column other than Pins and TopNails yields the bottom count, so a new numeric column
    // needs its own case here as well as in IsNumber.
    return column == Pins ? net.pins : column == TopNails ? net.topNails : net.bottomNails;
}

bool NetsTableModel::Keeps(size_t id) const
{
    // A net is dropped only when the filter is on and the net is covered; with the filter off
    // every net stays.
    return !(onlyUncovered_ && lists_->nets[id].Covered());
}

NailsTableModel::NailsTableModel(QObject* parent)
    : BoardListModel({QStringLiteral("Nail"), QStringLiteral("Type"), QStringLiteral("Grid"),
                      QStringLiteral("Net"), QStringLiteral("Side"), QStringLiteral("Orphan")},
                     parent)
{
}

size_t NailsTableModel::RowTotal() const
{
    return lists_ ? lists_->nails.size() : 0;
}

bool NailsTableModel::IsNumber(int) const
{
    return false;
}

const NailRecord* NailsTableModel::Nail(size_t id) const
{
    const NailRow& row = lists_->nails[id];
    // Null when the row's index is past the end of that side's nails; callers must check before
    // reading a field.
    return At(row.top ? board_->TopNails : board_->BottomNails, row.index);
}

const QString& NailsTableModel::KeyAt(size_t id) const
{
    const NailRecord* nail = Nail(id);
    return nail ? nail->nail : NoText();
}

QString NailsTableModel::TextAt(size_t id, int column) const
{
    static const QString noNet = QStringLiteral("no net name"),
                         notOnBoard = QStringLiteral("net not on the board");
    const NailRow& row = lists_->nails[id];
    // Side and Orphan come from the row alone, so they are answered before the board record is
    // looked up and still show when it is gone.
    if (column == Side)
        return SideText(row.top);
    if (column == Orphan)
        return row.reach == NailReach::NoNetName       ? noNet
               : row.reach == NailReach::NetNotOnBoard ? notOnBoard
                                                       : NoText();
    const NailRecord* nail = Nail(id);
    if (!nail)
        return NoText();
    switch (column) {
    case Type:
        return nail->type;
    case Grid:
        return nail->grid;
    case Net:
        return nail->netName;
    default:
        return nail->nail;
    }
}
