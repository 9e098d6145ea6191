// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces every window of lists is made of: a table of rows that lays out at once
// however long, and a filter field that filters it as the user types.
#include <QString>
#include <functional>

class Dialogs;
class ListTableModel;
class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
template <typename T> class QList;

// A table of whole rows, one chosen at a time, sorted by a click on a column's heading
// (first by `sortColumn`, or in the list's own order for -1), named `name` for screen
// readers; Tab leaves it for the next control.
QTableView* MakeListTable(QAbstractItemModel* model, const QString& name, int sortColumn = 0);

// A filter field for the `what` of a list ("parts", "findings"), its rules in its tooltip.
QLineEdit* MakeListFilter(const QString& what);

// Runs a change of the rows shown, keeping the current row where it is still shown.
void KeepingCurrentRow(QTableView* table, ListTableModel* model, const std::function<void()>& change);

// What is typed in the filter filters the table at once; Enter goes on to the rows left,
// with one of them chosen.
void ConnectFilter(QLineEdit* filter, QTableView* table, ListTableModel* model);

// A tab of a window of lists: the filter above, any `above` widgets, the table, and "Save as
// CSV..." below, which saves the rows as shown into a file first named `fileName`, asked
// over `window`. `what` names the rows ("parts") in the filter's and the button's names.
struct ListPage {
    QLineEdit* filter = nullptr;
    QTableView* table = nullptr;
    QPushButton* cmdSave = nullptr;
};
ListPage AddListPage(QTabWidget* tabs, const QString& title, const QString& what, const QString& saveName,
                     ListTableModel* model, Dialogs& dialogs, const QString& fileName, QWidget* window,
                     const QList<QWidget*>& above);
