// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a list as the user sees it.
#include <QString>

class Dialogs;
class ListTableModel;
class QWidget;

// Asks where to save, then writes the header and the rows the table shows, in their
// order, as a spreadsheet opens it safely (lists/csv.h), through a temporary file renamed
// into place. A failure is reported and leaves no file behind (an older file of that name
// stays as it was); cancelling writes nothing. The dialogs belong to `asker`, the window
// whose table it is (DialogsAskedBy).
void SaveTableAsCsv(Dialogs& dialogs, const ListTableModel& table, const QString& suggestedName, QWidget* asker);
