// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/row_reader.h"
#include "board/board_conversions.h"
#include "platform/load_error.h"
#include <cmath>

namespace {

// Turns cells of a result's current row into numbers, 16-bit values and texts, or ends the load
// with a sentence about the cell. A read finds its column through Index, takes a plain cell
// directly where it can, and otherwise goes through Converted. An empty conversion leads to
// Refuse, which words the complaint, and on to Fail, which throws. The row argument serves the
// message alone: the cell comes from wherever the result set stands, so a caller must keep the two
// in step.
QString Shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        // A text of 41 UTF-16 units is cut to 40 and given three dots; one of exactly 40 is shown
        // whole.
        if (text.size() > 40)
            text = text.left(40) + QStringLiteral("...");
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return ValueText(value).value_or(value.toString());
}

} // namespace

void RowReader::Fail(const QString& what) const
{
    // Both parts go in by one arg call, so a "%2" inside the path is not mistaken for a
    // placeholder.
    throw LoadError(QStringLiteral("Cannot read the board file \"%1\": %2").arg(path_, what));
}

int RowReader::Index(const ResultSet& rs, const RowSource& src, const Column& column) const
{
    // The Column keeps the position it first finds, even -1, so one Column object must not be
    // shared between results whose columns are laid out differently.
    const int index = column.Index(rs);
    if (index < 0)
        Fail(QStringLiteral("table \"%1\" has no column \"%2\".").arg(src.table, column.Name()));
    return index;
}

QVariant RowReader::Value(const ResultSet& rs, const RowSource& src, const Column& column) const
{
    return rs.ValueAt(Index(rs, src, column));
}

// A stored number that needs no conversion: a finite double or an integer, exactly as
// ToNumber reads them. Anything else takes the QVariant road, with its refusals.
std::optional<double> RowReader::PlainNumber(const ResultSet& rs, const RowSource& src,
                                             const Column& column) const
{
    const StoredValue& cell = rs.CellAt(Index(rs, src, column));
    if (cell.kind == StoredValue::Kind::Double && std::isfinite(cell.number))
        return cell.number;
    if (cell.kind == StoredValue::Kind::Integer)
        return static_cast<double>(cell.integer);
    return std::nullopt;
}

void RowReader::Refuse(const RowSource& src, const QString& resultColumn, qsizetype row,
                       const QVariant& value, Kind kind, const QString& refusal) const
{
    // These defaults are the wording for Kind::Text, which is why its case below sets nothing.
    QString needed = QStringLiteral("a text"), refused = QStringLiteral("which has no text form");
    switch (kind) {
    case Kind::Number:
    case Kind::NumberThroughText:
        needed = QStringLiteral("a number");
        refused = QStringLiteral("which is not a finite number");
        break;
    case Kind::Group:
        needed = QStringLiteral("a group number");
        refused = QStringLiteral("whose leading number is not a 16-bit whole number");
        break;
    case Kind::Int16:
        needed = QStringLiteral("a 16-bit whole number");
        refused = QStringLiteral("which is not a 16-bit whole number");
        break;
    case Kind::Text:
        break;
    }
    // The user knows the table's column, not the statement's alias for it.
    const QString column =
        src.parts && resultColumn == QLatin1String("name") ? QStringLiteral("Part") : resultColumn;
    const QString subject =
        src.single
            ? QStringLiteral("the column \"%1\" of the %2 of table \"%3\"").arg(column, src.rows, src.table)
            : QStringLiteral("the column \"%1\" of table \"%2\"").arg(column, src.table);
    QString place;
    if (!src.single) {
        // Rows are counted from 0 in the code and from 1 in the sentence: row 0 reads "in row 1".
        place = QStringLiteral(" in row %1").arg(row + 1);
        if (!src.rows.isEmpty())
            place += QStringLiteral(" of its ") + src.rows;
    }
    // A missing value has nothing to quote, so it gets its own sentence, and a refusal passed in
    // is not used.
    if (value.isNull() || !value.isValid())
        Fail(QStringLiteral("%1 is empty%2, where %3 is needed.").arg(subject, place, needed));
    Fail(QStringLiteral("%1 holds %2%3, %4.")
             .arg(subject, Shown(value), place, refusal.isEmpty() ? refused : refusal));
}

// The value of a column converted, or the load refused naming the column, row and value.
template <typename Convert>
auto RowReader::Converted(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                          Convert convert, Kind kind) const
{
    const QVariant value = Value(rs, src, column);
    const auto converted = convert(value);
    // Refuse does not return, so the dereference below is reached only with a value present.
    if (!converted)
        Refuse(src, column.Name(), row, value, kind);
    return *converted;
}

double RowReader::Number(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const
{
    // A finite double or an integer is returned without building a QVariant; a text, a null or an
    // infinity goes on to ToNumber.
    if (const std::optional<double> plain = PlainNumber(rs, src, column))
        return *plain;
    return Converted(rs, src, column, row, ToNumber, Kind::Number);
}

std::optional<double> RowReader::MaybeNumber(const ResultSet& rs, const RowSource& src,
                                             const Column& column) const
{
    // Missing is tested first because Number would refuse it. A value that is present but
    // unreadable still ends the load, reported as row 0.
    const QVariant value = Value(rs, src, column);
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return Number(rs, src, column, 0);
}

double RowReader::Scaled(double value, const ResultSet& rs, const RowSource& src, const Column& column,
                         qsizetype row, double factor) const
{
    return Scaled(rs, src, column, row, factor, 0, value);
}

double RowReader::Scaled(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                         double factor, double offset) const
{
    return Scaled(rs, src, column, row, factor, offset, Number(rs, src, column, row));
}

double RowReader::Scaled(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                         double factor, double offset, double v) const
{
    // Finite inputs can still overflow: 1e308 with a factor of 10 gives infinity, which is refused
    // below.
    const double scaled = v * factor + offset;
    // The cell is read again just for the message, so the number passed in must have come from
    // this same cell.
    if (!std::isfinite(scaled))
        Refuse(src, column.Name(), row, Value(rs, src, column), Kind::Number,
               QStringLiteral("which is too large to be drawn at this scale"));
    return scaled;
}

double RowReader::NumberThroughText(const ResultSet& rs, const RowSource& src, const Column& column,
                                    qsizetype row) const
{
    return Converted(rs, src, column, row, ToNumberThroughText, Kind::NumberThroughText);
}

int16_t RowReader::Group(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const
{
    return Converted(rs, src, column, row, ToGroup, Kind::Group);
}

int16_t RowReader::Int16(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const
{
    // A plain number for which RoundHalfEven gives nothing within the 16-bit limits is not refused
    // here. It falls through to ToInt16, and an empty result there words the refusal.
    if (const std::optional<double> plain = PlainNumber(rs, src, column)) {
        if (const std::optional<int64_t> whole = RoundHalfEven(*plain, INT16_MIN, INT16_MAX))
            return static_cast<int16_t>(*whole);
    }
    return Converted(rs, src, column, row, ToInt16, Kind::Int16);
}

QString RowReader::Text(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const
{
    // A text cell is handed over as stored; other kinds go through ToText, and those without a
    // text form are refused.
    const StoredValue& cell = rs.CellAt(Index(rs, src, column));
    if (cell.kind == StoredValue::Kind::Text)
        return rs.TextOf(cell);
    return Converted(rs, src, column, row, ToText, Kind::Text);
}
