// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A statement's answer as text that keeps every distinction (type, the bits of a double,
// exact text), or the error it ends in: two equal texts mean two equal answers.
#include "board/quick_statements.h"
#include "platform/board_database.h"
#include "platform/load_error.h"

#include <QStringList>
#include <cstring>

// Writes the column names on the first line and then one line per row. It moves the result to its
// end, so a second call on the same result would give the names alone.
inline QString Describe(ResultSet& rs)
{
    QStringList lines;
    QStringList names;
    for (int c = 0; c < rs.ColumnCount(); ++c)
        names << rs.ColumnName(c);
    lines << names.join(u'|');
    for (; !rs.AtEnd(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.ColumnCount(); ++c) {
            const QVariant v = rs.ValueAt(c);
            switch (v.typeId()) {
            case QMetaType::Double: {
                const double d = v.toDouble();
                quint64 bits;
                std::memcpy(&bits, &d, sizeof bits);
                // The decimal form is for the reader, the 16 hex digits for the comparison: 0.0
                // ends in 0000000000000000 and -0.0 in 8000000000000000, though the two compare
                // equal as numbers.
                cells << QStringLiteral("d:%1/%2").arg(d).arg(bits, 16, 16, QLatin1Char('0'));
                break;
            }
            case QMetaType::LongLong:
                cells << QStringLiteral("i:%1").arg(v.toLongLong());
                break;
            case QMetaType::QString:
                // The prefix and quotes keep the text 3 apart from the integer 3, and the text
                // null from a null.
                cells << QStringLiteral("t:\"%1\"").arg(v.toString());
                break;
            default:
                cells << (v.isNull() ? QStringLiteral("null") : QStringLiteral("?%1").arg(v.typeName()));
            }
        }
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

// Runs the same SQL by either of two ways, so that a test can compare their texts.
inline QString Outcome(BoardDatabase& db, const QString& sql, bool inSqlite)
{
    try {
        ResultSet rs = inSqlite ? db.Run(sql) : RunBoardStatement(db, sql);
        // Describing stays inside the try, so a LoadError raised while stepping through the rows
        // becomes the outcome too.
        return Describe(rs);
    } catch (const LoadError& e) {
        return QStringLiteral("error: ") + e.text();
    }
}
