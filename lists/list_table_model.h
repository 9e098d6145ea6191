// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table over one of the board's lists. Rows are identified by their place in the full
// list; the rows shown are an index vector, sorted and filtered, so a list of a hundred
// thousand records makes no object per row or cell. The whole list is kept sorted, so a
// keystroke in the filter only scans it and never sorts.
#include "lists/list_filter.h"
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ListTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ascending or descending by the column; rows that tie keep the list's own order, which
    // a column of -1 keeps whole. Text sorts as people count (C2 before C10).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void SetFilter(const QString& typed);
    QStringList Headers() const { return headers_; }
    // What a cell shows: the same text goes to the screen and into a saved file.
    QString CellText(int row, int column) const;
    // The name a shown row stands for, exactly as the board holds it.
    QString Key(int row) const;
    // The row of the full list shown at `row`, and where a row of the full list is shown.
    size_t RowId(int row) const { return shown_.at(static_cast<size_t>(row)); }
    std::optional<int> RowOf(size_t id) const;

protected:
    ListTableModel(QStringList headers, QObject* parent);

    virtual size_t RowTotal() const = 0;
    // A number column sorts by its numbers and shows them to the right.
    virtual bool IsNumber(int column) const = 0;
    // A text column's text, or a number column's number and how it is written (a whole
    // number unless the list says otherwise).
    virtual QString TextAt(size_t id, int column) const = 0;
    virtual double NumberAt(size_t id, int column) const;
    virtual QString NumberText(size_t id, int column) const;
    virtual const QString& KeyAt(size_t id) const = 0;
    // A condition of the list's own besides the filter, such as only the nets no nail reaches.
    virtual bool Keeps(size_t) const { return true; }

    // The list changed (by `change`, run while the views wait): sort and filter it again.
    void Refresh(const std::function<void()>& change = {});
    // Only what passes changed: filter again, in the order already sorted.
    void Reselect();

private:
    // The filter looks at every cell of the row as it is shown, numbers as written.
    bool Matches(size_t id) const;
    void Select();
    void Order();

    QStringList headers_;
    ListFilter filter_;
    std::vector<size_t> ordered_; // every row, in the order of the sorted column
    std::vector<size_t> shown_;   // the rows of ordered_ that pass
    int sortColumn_ = 0; // -1: the list's own order
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// A text that is not on the board: for a list whose rows point at records no longer there.
const QString& NoText();
