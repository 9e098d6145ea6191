// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/csv.h"

namespace {

// Builds one CSV line from a list of fields; both public functions share one routine and differ
// only in whether a field that looks like a formula gets an apostrophe in front.
bool StartsFormula(const QString& field)
{
    if (field.isEmpty())
        return false;
    const QChar c = field.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QByteArray Line(const QStringList& fields, bool guardFormulas)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const bool formula = guardFormulas && StartsFormula(fields[i]);
        QByteArray field = (formula ? QStringLiteral("'") + fields[i] : fields[i]).toUtf8();
        // Inner quotes are doubled before the outer pair goes on, or the outer ones would be
        // doubled too: a"b becomes "a""b", and a guarded +5V becomes "'+5V".
        if (formula || field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r'))
            field = '"' + field.replace('"', "\"\"") + '"';
        line += field;
    }
    return line + '\n';
}

} // namespace

QByteArray CsvLine(const QStringList& fields)
{
    return Line(fields, false);
}

QByteArray SpreadsheetCsvLine(const QStringList& fields)
{
    return Line(fields, true);
}
