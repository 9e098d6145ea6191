// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory SQLite database holding the tables the reader helper sent, shaped so the
// board statements give the answers Jet gives: columns in their defined order, numbers
// kept exactly as sent, text compared without case, nulls kept null.
#include "platform/reader_stream.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct SqliteClose {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

class SqliteBoardStore : public ReaderSink
{
public:
    // path only names the board file in error texts.
    explicit SqliteBoardStore(const QString& path);

    void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) override;
    void AddRow(const std::vector<ReaderValue>& values) override;
    // Commits the rows; the database is ready for statements afterwards.
    void Finish();

    // Hands the database over; the store is spent.
    SqliteHandle Release() { return std::move(db_); }

private:
    void Execute(const char* sql);
    [[noreturn]] void Fail(const QString& what) const;

    QString path_;
    SqliteHandle db_;
    SqliteStatement insert_;
};

// "name" with inner quotes doubled: any name Jet allows becomes a valid identifier.
QString QuoteSqlName(const QString& name);
