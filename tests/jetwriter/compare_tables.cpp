// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/jetwriter/read_back.h"

#include <cmath>

namespace {

// Finds the first difference between the tables given to the writer and those a reader returned,
// and puts it in words; an empty text means they agree. CompareTables goes from the outside in,
// from table count to names, columns, row count and cells, so each check makes the indexing of the
// next one valid. ExpectedType and ExpectedSize turn a written column into the terms a reader
// reports, Matches judges one cell, and Show serves only the message.
QString ExpectedType(JetType type)
{
    switch (type) {
    case JetType::Byte: return "byte";
    case JetType::Integer: return "integer";
    case JetType::Long: return "long";
    case JetType::Single: return "float";
    case JetType::Double: return "double";
    case JetType::Text: return "text";
    case JetType::Memo: return "memo";
    }
    return {};
}

// Sizes are in bytes, with two for each character of a Text: Text(10) gives 20, and size 0 stands
// for 255 characters, so 510. A Memo is expected to report 0.
int ExpectedSize(const JetColumn& c)
{
    switch (c.type) {
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::Long:
    case JetType::Single: return 4;
    case JetType::Double: return 8;
    case JetType::Text: return 2 * (c.size == 0 ? 255 : c.size);
    case JetType::Memo: return 0;
    }
    return -1;
}

// 17 significant digits tell any two doubles apart, so 2 and 2.0000000000000004 print differently.
QString Show(const QVariant& v)
{
    if (v.isNull())
        return "null";
    if (v.typeId() == QMetaType::QString)
        return '"' + (v.toString().size() > 60 ? v.toString().left(57) + "..." : v.toString()) + '"';
    return QString::number(v.toDouble(), 'g', 17);
}

// NaN never equals itself, so two NaNs are matched by hand; the sign bit tells -0.0 from 0.0,
// which == takes as equal. There is no tolerance.
bool SameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// The written value as the column keeps it: numbers for numeric columns, text for the others.
bool Matches(const QVariant& written, const QVariant& read, JetType type, const CompareOptions& options)
{
    const bool textual = type == JetType::Text || type == JetType::Memo;
    if (written.isNull() || read.isNull()) {
        // The allowance runs one way: a written "" may come back null, but a written null read as
        // "" still differs.
        const bool emptyText = textual && options.emptyTextIsNull && written.typeId() == QMetaType::QString
                               && written.toString().isEmpty();
        return written.isNull() == read.isNull() || (emptyText && read.isNull());
    }
    if (textual)
        return read.typeId() == QMetaType::QString && written.toString() == read.toString();
    if (read.typeId() == QMetaType::QString)
        return false;
    double expected = written.toDouble();
    if (written.typeId() == QMetaType::QString) {
        const QString t = written.toString();
        expected = t == "NaN" ? std::nan("") : t == "Infinity" ? INFINITY : t == "-Infinity" ? -INFINITY : t.toDouble();
    }
    // A Single keeps only float precision: 0.1 comes back as about 0.10000000149, so the expected
    // value is narrowed the same way.
    if (type == JetType::Single)
        expected = double(float(expected));
    return SameNumber(expected, read.toDouble());
}

} // namespace

QString CompareTables(const std::vector<JetTable>& written, const std::vector<ReadTable>& read, CompareOptions options)
{
    if (written.size() != read.size())
        return QString("%1 tables written, %2 read").arg(written.size()).arg(read.size());
    for (size_t t = 0; t < written.size(); ++t) {
        const JetTable& w = written[t];
        const ReadTable& r = read[t];
        const QString table = QString("table %1 \"%2\"").arg(t + 1).arg(w.name);
        if (w.name != r.name)
            return table + QString(": read as \"%1\"").arg(r.name);
        if (w.columns.size() != r.columns.size())
            return table + QString(": %1 columns written, %2 read").arg(w.columns.size()).arg(r.columns.size());
        for (size_t c = 0; c < w.columns.size(); ++c) {
            const ReadColumn& rc = r.columns[c];
            if (w.columns[c].name != rc.name || ExpectedType(w.columns[c].type) != rc.type || ExpectedSize(w.columns[c]) != rc.size)
                return table + QString(", column %1: written %2 %3(%4), read %5 %6(%7)")
                                   .arg(c + 1).arg(w.columns[c].name, ExpectedType(w.columns[c].type)).arg(ExpectedSize(w.columns[c]))
                                   .arg(rc.name, rc.type).arg(rc.size);
        }
        if (w.rows.size() != r.rows.size())
            return table + QString(": %1 rows written, %2 read").arg(w.rows.size()).arg(r.rows.size());
        for (size_t i = 0; i < w.rows.size(); ++i) {
            // Must precede the cell loop, which indexes the read row by the written columns.
            if (r.rows[i].size() != w.columns.size())
                return table + QString(", row %1: %2 values read").arg(i + 1).arg(r.rows[i].size());
            for (size_t c = 0; c < w.columns.size(); ++c) {
                if (!Matches(w.rows[i][c], r.rows[i][c], w.columns[c].type, options))
                    return table + QString(", row %1, column \"%2\": written %3, read %4")
                                       .arg(i + 1).arg(w.columns[c].name, Show(w.rows[i][c]), Show(r.rows[i][c]));
            }
        }
    }
    return {};
}
