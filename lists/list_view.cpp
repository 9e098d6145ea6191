// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_view.h"

#include "lists/list_table_model.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace {

const QString FilterHelp =
    QStringLiteral("Case-insensitive. Plain text matches anywhere in a name; with * (any text) and ? (any "
                   "one character) the whole name must match.");

} // namespace

QTableView* MakeListTable(QAbstractItemModel* model, const QString& name, int sortColumn)
{
    auto* table = new QTableView;
    table->setModel(model);
    table->setAccessibleName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking its cells.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows of one height, never measured: a list of a hundred thousand rows lays out at once.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setDefaultSectionSize(table->fontMetrics().averageCharWidth() * 14);
    header->setSortIndicator(sortColumn, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    return table;
}

QLineEdit* MakeListFilter(const QString& what)
{
    auto* filter = new QLineEdit;
    filter->setAccessibleName(QStringLiteral("Filter ") + what);
    filter->setAccessibleDescription(FilterHelp);
    filter->setToolTip(FilterHelp);
    filter->setClearButtonEnabled(true);
    return filter;
}

void KeepingCurrentRow(QTableView* table, ListTableModel* model, const std::function<void()>& change)
{
    const QModelIndex current = table->currentIndex();
    const std::optional<size_t> id = current.isValid() ? std::optional(model->RowId(current.row())) : std::nullopt;
    change();
    if (!id)
        return;
    if (const std::optional<int> row = model->RowOf(*id)) {
        const QModelIndex again = model->index(*row, current.column());
        table->setCurrentIndex(again);
        table->scrollTo(again);
    }
}

void ConnectFilter(QLineEdit* filter, QTableView* table, ListTableModel* model)
{
    QObject::connect(filter, &QLineEdit::textChanged, table, [table, model](const QString& typed) {
        KeepingCurrentRow(table, model, [model, typed] { model->SetFilter(typed); });
    });
    QObject::connect(filter, &QLineEdit::returnPressed, table, [table, model] {
        table->setFocus();
        if (model->rowCount() > 0)
            table->selectRow(table->currentIndex().isValid() ? table->currentIndex().row() : 0);
    });
}
