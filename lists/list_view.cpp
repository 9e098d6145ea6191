// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_view.h"

#include "lists/list_table_model.h"
#include "lists/save_csv.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds the pages of a tab widget, each showing one ListTableModel through a filter field, a
// table and a save button. AddListPage assembles a page and connects it. Typing goes through
// KeepingCurrentRow to the model's SetFilter, so the current record survives the reset that a new
// filter causes, as long as it still passes. The save button hands the same model to
// SaveTableAsCsv.
const QString FilterHelp =
    QStringLiteral("Case-insensitive, over every column as shown. Plain text matches anywhere in a cell; "
                   "with * (any text) and ? (any one character) a whole cell must match.");

} // namespace

QTableView* MakeListTable(QAbstractItemModel* model, const QString& name, int sortColumn)
{
    // Created without a parent, so the caller must give it one, as AddListPage does through the
    // page's layout.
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
    // Set before sorting is enabled, because enabling it sorts at once by the column the header
    // indicates.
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
    // Remembers the record by its place in the full list, as its row shifts with the filter. So
    // change may alter what is shown, but must not renumber the list.
    const std::optional<size_t> id = current.isValid() ? std::optional(model->RowId(current.row())) : std::nullopt;
    change();
    if (!id)
        return;
    // When the record is filtered out no row becomes current, and a wider filter later does not
    // bring it back.
    if (const std::optional<int> row = model->RowOf(*id)) {
        // The reset made current stale, but an index is a plain value and its column can still be
        // read.
        const QModelIndex again = model->index(*row, current.column());
        table->setCurrentIndex(again);
        table->scrollTo(again);
    }
}

void ConnectFilter(QLineEdit* filter, QTableView* table, ListTableModel* model)
{
    // The table is the context object, so the connection ends with it; the model is a bare pointer
    // and must live at least that long.
    QObject::connect(filter, &QLineEdit::textChanged, table, [table, model](const QString& typed) {
        KeepingCurrentRow(table, model, [model, typed] { model->SetFilter(typed); });
    });
    QObject::connect(filter, &QLineEdit::returnPressed, table, [table, model] {
        table->setFocus();
        // Return keeps the current row if there is one and otherwise takes the first; an empty
        // list just gets the focus.
        if (model->rowCount() > 0)
            table->selectRow(table->currentIndex().isValid() ? table->currentIndex().row() : 0);
    });
}

ListPage AddListPage(QTabWidget* tabs, const QString& title, const QString& what, const QString& saveName,
                     ListTableModel* model, Dialogs& dialogs, const QString& fileName, QWidget* window,
                     const QList<QWidget*>& above)
{
    ListPage tab;
    auto* page = new QWidget;
    QString name = what;
    // Needs a non-empty what: "parts" names the page and table "Parts", while the filter field is
    // called "Filter parts".
    name[0] = name[0].toUpper();
    page->setAccessibleName(name);

    auto* label = new QLabel(QStringLiteral("&Filter:"));
    tab.filter = MakeListFilter(what);
    label->setBuddy(tab.filter);
    tab.table = MakeListTable(model, name);
    tab.cmdSave = new QPushButton(QStringLiteral("Save as CS&V..."));
    tab.cmdSave->setAccessibleName(saveName);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(label);
    filterRow->addWidget(tab.filter, 1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(tab.cmdSave);
    // The layout belongs to the page, so widgets added to it, those in above included, become the
    // page's children and are deleted with it.
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(filterRow);
    for (QWidget* widget : above)
        layout->addWidget(widget);
    layout->addWidget(tab.table, 1);
    layout->addLayout(saveRow);
    tabs->addTab(page, title);

    ConnectFilter(tab.filter, tab.table, model);
    // Holds dialogs by reference and model by pointer, so both must outlive the connection, which
    // ends with the button or the window.
    QObject::connect(tab.cmdSave, &QPushButton::clicked, window,
                     [&dialogs, model, fileName, window] { SaveTableAsCsv(dialogs, *model, fileName, window); });
    return tab;
}
