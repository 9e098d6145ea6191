// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes Jet 4.0 database files (4096-byte pages) from tables held in memory.
// Made for test fixtures and sample boards: plain tables, no indexes, no relations.

#include <QString>
#include <QVariant>

#include <vector>

enum class JetType {
    Byte,    // unsigned 8-bit
    Integer, // signed 16-bit
    Long,    // signed 32-bit
    Single,  // 32-bit float
    Double,  // 64-bit float; NaN and infinities are stored as they are
    Text,    // up to 255 characters; size is the column's length in characters
    Memo,    // long text: up to 16 MiB as stored (8 million characters, or 16 million of one byte)
};

struct JetColumn {
    QString name;
    JetType type = JetType::Double;
    int size = 0; // Text only: 1..255 characters; 0 means 255
};

// A null QVariant (or an invalid one) is a database null. Numbers go into the numeric
// types; any value is turned into its text form for Text and Memo columns. A value that
// does not fit its column (text too long, a number out of range, text that is not a
// number in a numeric column) makes WriteJetFile throw.
struct JetTable {
    QString name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

// Throws std::runtime_error naming the table, row (counted from 1) and column at fault,
// or the file that could not be written. The file is written to a temporary name in the
// target folder and renamed at the end, so a failure leaves no file behind.
void WriteJetFile(const QString& path, const std::vector<JetTable>& tables);

// Parses a type name as qnmake's descriptions write it ("Double", "Text", ...), case
// ignored; returns false for an unknown name.
bool ParseJetType(const QString& name, JetType& type);
QString JetTypeName(JetType type);
