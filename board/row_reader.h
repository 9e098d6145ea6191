// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of one board statement read into the model's fields: each value converted as
// the board format has it, or the load refused with the sentence the user reads, naming
// the file, the table, the column, the row (counted from 1) and the value.
#include "platform/board_database.h"
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// Where a statement's rows come from, for the sentence that names a bad value.
struct RowSource {
    QString table;
    QString rows;        // which rows of the table the statement returns
    bool single = false; // an aggregate of one row: no row number to give
    bool parts = false;  // rows are parts, named by the alias "name" of the column "part"
};

// A column of a statement's result, found by name on first use and by position after,
// so a result set of a quarter of a million rows is not searched by name cell by cell.
class Column
{
public:
    Column(const QString& name) : name_(name) {}
    const QString& Name() const { return name_; }
    // -1 when the result has no such column.
    int Index(const ResultSet& rs) const
    {
        if (index_ == Unresolved)
            index_ = rs.ColumnIndex(name_);
        return index_;
    }

private:
    static constexpr int Unresolved = -2;
    QString name_;
    mutable int index_ = Unresolved;
};

// Reads the current row of a result; a column the result lacks refuses the load too.
class RowReader
{
public:
    explicit RowReader(const QString& path) : path_(path) {}

    // Ends the load: "Cannot read the board file "<path>": <what>".
    [[noreturn]] void Fail(const QString& what) const;

    QVariant Value(const ResultSet& rs, const RowSource& src, const Column& column) const;
    // A number, or a text that reads as one.
    double Number(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const;
    // The same, where a missing value is allowed: the extents of an empty table are missing.
    std::optional<double> MaybeNumber(const ResultSet& rs, const RowSource& src, const Column& column) const;
    // value x factor + offset, refused when the result leaves the range of a double.
    double Scaled(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                  double factor, double offset = 0) const;
    // The same of a value already read from that cell.
    double Scaled(double value, const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                  double factor) const;
    // The value's text form read as a number (the outline's r).
    double NumberThroughText(const ResultSet& rs, const RowSource& src, const Column& column,
                             qsizetype row) const;
    // The leading number of the value's text form (the outline's Group).
    int16_t Group(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const;
    int16_t Int16(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const;
    QString Text(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row) const;

private:
    enum class Kind { Number, NumberThroughText, Group, Int16, Text };

    int Index(const ResultSet& rs, const RowSource& src, const Column& column) const;
    std::optional<double> PlainNumber(const ResultSet& rs, const RowSource& src, const Column& column) const;
    double Scaled(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row, double factor,
                  double offset, double value) const;
    [[noreturn]] void Refuse(const RowSource& src, const QString& resultColumn, qsizetype row,
                             const QVariant& value, Kind kind, const QString& refusal = {}) const;
    template <typename Convert>
    auto Converted(const ResultSet& rs, const RowSource& src, const Column& column, qsizetype row,
                   Convert convert, Kind kind) const;

    QString path_;
};
