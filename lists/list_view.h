// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces every window of lists is made of: a table of rows that lays out at once
// however long, and a filter field that filters it as the user types.
#include <QString>
#include <functional>

class ListTableModel;
class QAbstractItemModel;
class QLineEdit;
class QTableView;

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
