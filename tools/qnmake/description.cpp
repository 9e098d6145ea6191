// SPDX-License-Identifier: GPL-3.0-or-later
// A description lists tables, each with its columns and rows:
//
//   {"tables": [
//     {"name": "pin",
//      "columns": [["X", "Double"], ["Pin", "Long"], ["Name", "Text", 50], ["Note", "Memo"]],
//      "rows": [[1.5, 3, "A1", null],
//               [2.0, 4, "A2", "a long remark"]]}
//   ]}
//
// A column is [name, type] or [name, type, size], or {"name":..., "type":..., "size":...}.
// Types, case ignored: Byte, Integer (16-bit), Long (32-bit), Single, Double, Text (size 1 to 255
// characters, 255 when left out) and Memo. Each row lists one value per column in column order;
// null is a database null. Numbers may be given as text in numeric columns, and Double and Single
// columns take "NaN", "Infinity" and "-Infinity", which JSON cannot write as numbers. A number in a
// Text or Memo column is stored as its decimal text. Tables keep the order given, and so do rows.
#include "tools/qnmake/description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <stdexcept>

// Converts between JSON text and JetTable values in both directions. ParseDescription walks down
// through tables, columns and rows, handing each column to ParseColumn and each cell to
// ParseValue; DescribeTables writes the same form back. A place such as `table "pin", row 3` is
// built up on the way down, so that whichever check fails can put it before its message. The first
// fault ends the parse with an exception, and no partial result is returned. Cells are checked
// here for their JSON kind only, not against the type of their column.
const char* const DescriptionHelp = R"(A description is JSON:
  {"tables": [
    {"name": "pin",
     "columns": [["X", "Double"], ["Pin", "Long"], ["Name", "Text", 50], ["Note", "Memo"]],
     "rows": [[1.5, 3, "A1", null],
              [2.0, 4, "A2", "a long remark"]]}
  ]}
A column is [name, type] or [name, type, size], or {"name": ..., "type": ..., "size": ...}.
Types (case ignored): Byte, Integer (16-bit), Long (32-bit), Single, Double,
Text (size 1 to 255 characters, 255 when left out), Memo.
Each row holds one value per column, in column order; null is a database null.
Numeric columns also take numbers written as text; Double and Single columns take
"NaN", "Infinity" and "-Infinity". Numbers in Text and Memo columns are stored as text.
Tables and rows keep the order given.
)";

namespace {

// Declared noreturn so that callers can end a branch with it: ParseValue's default case and
// ParseColumn's last else need no value after the call.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The number is for a table whose name is not known yet, and counts from 1: index 0 gives "table
// 1".
QString TableWhere(const QString& name, qsizetype index)
{
    return name.isEmpty() ? QString("table %1").arg(index + 1) : QString("table \"%1\"").arg(name);
}

// Line and column of a byte offset, for the message about malformed JSON.
QString Position(const QByteArray& json, int offset)
{
    int line = 1, column = 1;
    for (int i = 0; i < offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QString("line %1, column %2").arg(line).arg(column);
}

// Brings the list form and the object form down to the same three values, then checks them once
// for both. `where` names the table and the column's position; the column's own name joins it as
// soon as it is known to be good.
JetColumn ParseColumn(const QJsonValue& value, const QString& where)
{
    QJsonValue name, type, size;
    if (value.isArray()) {
        const QJsonArray parts = value.toArray();
        if (parts.size() < 2 || parts.size() > 3)
            Fail(where + ": a column is [name, type] or [name, type, size]");
        name = parts[0];
        type = parts[1];
        // A size left out is Null here but Undefined from the object form, which is why the check
        // further down accepts both.
        size = parts.size() == 3 ? parts[2] : QJsonValue();
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        name = o.value("name");
        type = o.value("type");
        size = o.value("size");
    } else {
        Fail(where + ": a column is [name, type] or [name, type, size]");
    }
    if (!name.isString() || name.toString().isEmpty())
        Fail(where + ": the column name must be a non-empty text");
    JetColumn column;
    column.name = name.toString();
    const QString at = where + QString(" \"%1\"").arg(column.name);
    // ParseJetType stores the type in column.type as it succeeds, so the size checks below can
    // rely on it.
    if (!type.isString() || !ParseJetType(type.toString(), column.type))
        Fail(at + QString(": unknown type %1; use Byte, Integer, Long, Single, Double, Text or Memo")
                      .arg(type.isString() ? '"' + type.toString() + '"' : QString("(not a text)")));
    if (!size.isUndefined() && !size.isNull()) {
        // 50 and 50.0 pass; 50.5 fails because its floor is 50; the text "50" fails isDouble,
        // since a size, unlike a cell, may not be written as text.
        const double n = size.toDouble(-1);
        if (!size.isDouble() || n != std::floor(n) || n < 1 || n > 255)
            Fail(at + ": size must be a whole number from 1 to 255");
        // Reached only with a real size: a Long column with "size": null passes as if it were left
        // out, while one with 4 is refused.
        if (column.type != JetType::Text)
            Fail(at + ": only Text columns take a size");
        column.size = int(n);
    } else if (column.type == JetType::Text) {
        column.size = 255;
    }
    return column;
}

// Keeps the JSON kind, whatever the column: 3 in a Long column becomes the double 3.0, and "NaN"
// stays a text. Turning values into the column's type is left to whoever uses the table. True,
// false, lists and objects are refused.
QVariant ParseValue(const QJsonValue& value, const QString& where)
{
    switch (value.type()) {
    // An invalid QVariant stands for the database null, and DescribeTables turns it back into
    // null.
    case QJsonValue::Null: return QVariant();
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    default: Fail(where + ": a value must be a number, a text or null");
    }
}

} // namespace

std::vector<JetTable> ParseDescription(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Fail(QString("malformed JSON at %1: %2").arg(Position(json, error.offset), error.errorString()));
    if (!document.isObject() || !document.object().value("tables").isArray())
        Fail("the description must be an object with a list \"tables\"");
    std::vector<JetTable> tables;
    const QJsonArray list = document.object().value("tables").toArray();
    for (qsizetype t = 0; t < list.size(); ++t) {
        // The name has not been read yet, so the empty name makes TableWhere report the position.
        if (!list[t].isObject())
            Fail(TableWhere({}, t) + ": a table must be an object with name, columns and rows");
        const QJsonObject o = list[t].toObject();
        JetTable table;
        if (!o.value("name").isString() || o.value("name").toString().isEmpty())
            Fail(TableWhere({}, t) + ": the table needs a non-empty \"name\"");
        table.name = o.value("name").toString();
        const QString where = TableWhere(table.name, t);
        if (!o.value("columns").isArray())
            Fail(where + ": \"columns\" must be a list");
        const QJsonArray columns = o.value("columns").toArray();
        // Columns have to be parsed before the rows, which are checked against their number and
        // reported by their names.
        for (qsizetype c = 0; c < columns.size(); ++c)
            table.columns.push_back(ParseColumn(columns[c], where + QString(", column %1").arg(c + 1)));
        const QJsonValue rows = o.value("rows");
        // "rows" may be left out, which gives a table without rows because toArray() of an
        // undefined value is empty. An explicit null is not the same and is refused.
        if (!rows.isUndefined() && !rows.isArray())
            Fail(where + ": \"rows\" must be a list");
        const QJsonArray rowList = rows.toArray();
        table.rows.reserve(size_t(rowList.size()));
        for (qsizetype r = 0; r < rowList.size(); ++r) {
            const QString rowWhere = where + QString(", row %1").arg(r + 1);
            if (!rowList[r].isArray())
                Fail(rowWhere + ": a row must be a list of values");
            const QJsonArray cells = rowList[r].toArray();
            // Besides catching short and long rows, this keeps the lookup of table.columns by cell
            // index below within range.
            if (cells.size() != qsizetype(table.columns.size()))
                Fail(rowWhere + QString(": %1 values for %2 columns").arg(cells.size()).arg(table.columns.size()));
            std::vector<QVariant> row;
            row.reserve(size_t(cells.size()));
            for (qsizetype c = 0; c < cells.size(); ++c)
                row.push_back(ParseValue(cells[c], rowWhere + QString(", column \"%1\"").arg(table.columns[size_t(c)].name)));
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

// Writes what ParseDescription reads. The helper `text` leaves quoting and escaping to Qt: it puts
// the string into a one-element list, as a JSON document cannot be built from a bare string, and
// cuts the brackets off, so ["A1"] becomes "A1".
QByteArray DescribeTables(const std::vector<JetTable>& tables)
{
    // Written by hand, one row a line, so a committed description reads well and diffs well.
    auto text = [](const QString& s) { return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1); };
    QByteArray out = "{\"tables\": [\n";
    for (size_t t = 0; t < tables.size(); ++t) {
        const JetTable& table = tables[t];
        out += "{\"name\": " + text(table.name) + ",\n \"columns\": [";
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const JetColumn& column = table.columns[c];
            out += (c ? ", [" : "[") + text(column.name) + ", " + text(JetTypeName(column.type));
            // ParseColumn refuses a size on other types, so only Text gets one. A size of 0 is
            // written as 255, since 0 would be refused on reading.
            if (column.type == JetType::Text)
                out += ", " + QByteArray::number(column.size == 0 ? 255 : column.size);
            out += "]";
        }
        out += "],\n \"rows\": [\n";
        for (size_t r = 0; r < table.rows.size(); ++r) {
            out += "  [";
            for (size_t c = 0; c < table.rows[r].size(); ++c) {
                const QVariant& v = table.rows[r][c];
                if (c)
                    out += ", ";
                // Texts are tested before numbers so that "007" stays quoted and keeps its zeros.
                // Everything else goes through double, in the fewest digits that read back as the
                // same value: 0.1 is written 0.1. NaN and the infinities become quoted words, as
                // JSON has no numbers for them.
                if (v.isNull())
                    out += "null";
                else if (v.typeId() == QMetaType::QString)
                    out += text(v.toString());
                else if (std::isfinite(v.toDouble()))
                    out += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8();
                else
                    out += std::isnan(v.toDouble()) ? "\"NaN\"" : v.toDouble() > 0 ? "\"Infinity\"" : "\"-Infinity\"";
            }
            // JSON allows no comma after the last element, so the last row, and below it the last
            // table, goes without.
            out += r + 1 < table.rows.size() ? "],\n" : "]\n";
        }
        out += t + 1 < tables.size() ? " ]},\n" : " ]}\n";
    }
    out += "]}\n";
    return out;
}
