// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an independent reader finds in a Jet file, and a comparison with what was written.

#include "tools/jet/jet_writer.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct ReadColumn {
    QString name;
    QString type; // byte, integer, long, float, double, text, memo, ... as the readers name them
    int size = 0; // declared bytes
};

struct ReadTable {
    QString name;
    std::vector<ReadColumn> columns;
    std::vector<std::vector<QVariant>>
        rows; // null QVariant for a null; double, qlonglong or QString otherwise
};

// The user tables in catalog order (only those named, when some are), read with libmdb.
// Throws std::runtime_error when the library cannot open the file or a table. libmdb
// reports an empty text as a null.
std::vector<ReadTable> ReadWithLibmdb(const QString& path, const QStringList& only = {});

// Why mdb-reader cannot run here (node or the package is missing), or an empty text.
QString MdbReaderMissing();
// The same through mdb-reader under node; throws when node or the reader fails or is missing.
std::vector<ReadTable> ReadWithMdbReader(const QString& path, const QStringList& only = {});

struct CompareOptions {
    bool emptyTextIsNull = false; // libmdb cannot tell the two apart
};

// Empty when the tables read hold exactly what was written: the same tables, columns, types,
// sizes, rows in order and values; otherwise the first difference, naming where it is.
QString CompareTables(const std::vector<JetTable>& written, const std::vector<ReadTable>& read,
                      CompareOptions options = {});
