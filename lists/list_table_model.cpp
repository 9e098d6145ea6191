// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_table_model.h"

#include "lists/board_lists.h"
#include "lists/name_order.h"
#include <algorithm>
#include <numeric>

// Serves views the sorted and filtered rows of a list whose contents subclasses supply through
// virtual methods. Order fills ordered_ with every row id in sorted order, then Select copies the
// ids that pass into shown_, which maps a view's row to an id. Select reads ordered_, so Order
// must have run since the list last changed. Refresh and sort run both, a filter change runs
// Select alone. Refresh and Reselect reset the model, while sort moves the views' persistent
// indexes to their new rows.
const QString& NoText()
{
    static const QString none;
    return none;
}

ListTableModel::ListTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers))
{
}

int ListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

double ListTableModel::NumberAt(size_t, int) const
{
    return 0;
}

QString ListTableModel::NumberText(size_t id, int column) const
{
    // The conversion cuts off a fraction, so a list with fractional numbers has to override this.
    return QString::number(qlonglong(NumberAt(id, column)));
}

QString ListTableModel::CellText(int row, int column) const
{
    // RowId throws for a row past the end of shown_, so a caller stays below rowCount(), as data()
    // checks first.
    const size_t id = RowId(row);
    return IsNumber(column) ? NumberText(id, column) : TextAt(id, column);
}

QString ListTableModel::Key(int row) const
{
    return KeyAt(RowId(row));
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && IsNumber(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

std::optional<int> ListTableModel::RowOf(size_t id) const
{
    // A plain scan, because shown_ follows the sorted column and its ids are in no order to search
    // by.
    const auto it = std::find(shown_.begin(), shown_.end(), id);
    if (it == shown_.end())
        return std::nullopt;
    return static_cast<int>(it - shown_.begin());
}

void ListTableModel::SetFilter(const QString& typed)
{
    filter_ = ListFilter(typed);
    Reselect();
}

void ListTableModel::Refresh(const std::function<void()>& change)
{
    beginResetModel();
    if (change)
        change();
    // The list may have grown or shrunk, and old ids could lie past its new end, so ordered_ is
    // rebuilt before Select walks it.
    Order();
    Select();
    endResetModel();
}

void ListTableModel::Reselect()
{
    beginResetModel();
    Select();
    endResetModel();
}

void ListTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < -1 || column >= columnCount())
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    // The views keep their current and selected rows through the new order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The ids are noted before Order and Select rewrite shown_; afterwards a row number no longer
    // tells which record it stood for.
    std::vector<size_t> ids;
    ids.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& index : before)
        ids.push_back(RowId(index.row()));
    Order();
    Select();
    if (!before.isEmpty()) {
        // Maps an id to its new row: with shown_ holding 4, 0, 2, place[4] is 0, place[0] is 1 and
        // place[2] is 2. An id that is not shown keeps -1, for which index() gives an invalid
        // index.
        std::vector<int> place(RowTotal(), -1);
        for (size_t row = 0; row < shown_.size(); ++row)
            place[shown_[row]] = static_cast<int>(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after << index(place[ids[static_cast<size_t>(i)]], before[i].column());
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ListTableModel::Matches(size_t id) const
{
    if (filter_.IsEmpty())
        return true;
    // Cells are tested one by one, so a filter text cannot match across two columns.
    for (int column = 0; column < columnCount(); ++column)
        if (filter_.Matches(IsNumber(column) ? NumberText(id, column) : TextAt(id, column)))
            return true;
    return false;
}

void ListTableModel::Select()
{
    shown_.clear();
    shown_.reserve(ordered_.size());
    for (const size_t id : ordered_)
        if (Keeps(id) && Matches(id))
            shown_.push_back(id);
}

void ListTableModel::Order()
{
    // The column's values are read once, so the comparisons touch only them.
    const int column = sortColumn_;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const size_t total = RowTotal();
    ordered_.resize(total);
    std::iota(ordered_.begin(), ordered_.end(), size_t(0));
    // The ids already stand in the list's own order, and the sort direction has no effect on it.
    if (column < 0)
        return;
    const auto sortBy = [&](const auto& keys, const auto& compare) {
        const auto before = [&](size_t a, size_t b) {
            // Descending swaps the operands, while ties fall to the lower id both ways. No two ids
            // therefore compare as equal, and std::sort, which is not stable, still gives one
            // definite order.
            const int c = descending ? compare(keys[b], keys[a]) : compare(keys[a], keys[b]);
            return c != 0 ? c < 0 : a < b;
        };
        // A list often comes in the order asked for already (the nets by name).
        if (!std::is_sorted(ordered_.begin(), ordered_.end(), before))
            std::sort(ordered_.begin(), ordered_.end(), before);
    };
    if (IsNumber(column)) {
        std::vector<double> numbers(total);
        for (size_t id = 0; id < total; ++id)
            numbers[id] = NumberAt(id, column);
        sortBy(numbers, [](double x, double y) { return (x > y) - (x < y); });
    } else {
        std::vector<QString> texts(total);
        for (size_t id = 0; id < total; ++id)
            texts[id] = TextAt(id, column);
        const std::vector<uint32_t> ascending = NaturalOrder(std::vector<QStringView>(texts.begin(), texts.end()));
        ordered_.assign(ascending.begin(), ascending.end());
        if (descending) {
            // Runs of one text go the other way round, each keeping the list's own order.
            std::vector<size_t> reversed;
            reversed.reserve(total);
            // Walks back one run at a time. Texts A, B, B, C at ids 3, 0, 2, 1 give 1, then the
            // run 0, 2, then 3; a plain reversal would put 2 before 0.
            for (size_t end = total; end > 0;) {
                size_t begin = end - 1;
                while (begin > 0 && texts[ordered_[begin - 1]] == texts[ordered_[end - 1]])
                    --begin;
                reversed.insert(reversed.end(), ordered_.begin() + ptrdiff_t(begin), ordered_.begin() + ptrdiff_t(end));
                end = begin;
            }
            ordered_.swap(reversed);
        }
    }
}
