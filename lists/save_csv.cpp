// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/save_csv.h"

#include "lists/csv.h"
#include "lists/list_table_model.h"
#include "platform/dialogs.h"
#include <QDir>
#include <QSaveFile>

// Puts the whole CSV text together in memory, the header line and then one line for each row,
// before it opens the file, so a file is touched only once the text is complete.
void SaveTableAsCsv(Dialogs& dialogs, const ListTableModel& table, const QString& suggestedName, QWidget* asker)
{
    const DialogsAskedBy askedBy(dialogs, asker);
    const std::optional<QString> path = dialogs.SaveFile(
        QStringLiteral("Save as CSV"), QStringLiteral("CSV files|*.csv|All files|*.*"), suggestedName);
    if (!path)
        return;

    QByteArray text = Utf8ByteOrderMark + SpreadsheetCsvLine(table.Headers());
    QStringList fields;
    for (int row = 0, rows = table.rowCount(), columns = table.columnCount(); row < rows; ++row) {
        fields.clear();
        for (int column = 0; column < columns; ++column)
            fields << table.CellText(row, column);
        text += SpreadsheetCsvLine(fields);
    }

    QSaveFile file(*path);
    // The steps stop at the first that fails, and a short write counts as a failure, so commit is
    // reached only with every byte written.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!saved) {
        // Read before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        dialogs.MessageBox(
            QStringLiteral("Cannot save the list as \"%1\": %2").arg(QDir::toNativeSeparators(*path), reason),
            Dialogs::Icon::Error);
    }
}
