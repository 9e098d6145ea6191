// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sqlite_board_store.h"

#include "platform/jet_text_order.h"
#include "platform/reader_errors.h"

#include <sqlite3.h>

namespace {

// Loads tables pushed through the ReaderSink calls into an in-memory SQLite database. The
// constructor opens the connection, registers the collation and begins one transaction. BeginTable
// then creates a table and leaves its prepared insert in insert_, which AddRow binds and steps for
// each row until the next BeginTable replaces it. Finish commits, and must come before the
// connection is released.
const char kCollation[] = "JETCASE";

int CompareWithoutCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return CompareJetText(std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                          std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

} // namespace

void SqliteClose::operator()(sqlite3* db) const
{
    // sqlite3_close refuses while a statement is still open, so statements must go first; insert_
    // is declared after db_ and is therefore destroyed before it.
    sqlite3_close(db);
}
void SqliteFinalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

QString QuoteSqlName(const QString& name)
{
    QString quoted = name;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

SqliteBoardStore::SqliteBoardStore(const QString& path) : path_(path)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still yield a handle that needs closing, so db_ takes it before rc is
    // looked at.
    db_.reset(db);
    if (rc != SQLITE_OK)
        throw ReaderError(path_, QStringLiteral("no in-memory database can be made for it"));
    if (sqlite3_create_collation(db, kCollation, SQLITE_UTF8, nullptr, CompareWithoutCase) != SQLITE_OK)
        Fail(QStringLiteral("registering the text order"));
    // One transaction for all rows: a board of 250,000 pins loads in well under a second.
    Execute("BEGIN");
}

void SqliteBoardStore::Execute(const char* sql)
{
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(QString::fromUtf8(sql));
}

void SqliteBoardStore::Fail(const QString& what) const
{
    // sqlite3_errmsg describes the latest call on the connection, so no other SQLite call may come
    // between the failure and this line.
    throw DamagedFileError(path_,
                           QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_.get()))));
}

void SqliteBoardStore::BeginTable(const QString& name, const std::vector<ReaderColumn>& columns)
{
    // Number columns carry no affinity, so an integer stays an integer and a double a
    // double; text columns compare and group without case, as Jet does.
    QStringList definitions;
    QStringList marks;
    for (const ReaderColumn& column : columns) {
        definitions << QuoteSqlName(column.name) +
                           (column.isText ? QStringLiteral(" TEXT COLLATE ") + QLatin1String(kCollation)
                                          : QString());
        marks << QStringLiteral("?");
    }
    // A text column Net and a number column X in table Pin give CREATE TABLE "Pin" ("Net" TEXT
    // COLLATE JETCASE, "X").
    const QString create =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteSqlName(name), definitions.join(u", "));
    Execute(create.toUtf8().constData());

    const QByteArray insert =
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteSqlName(name), marks.join(u", ")).toUtf8();
    sqlite3_stmt* statement = nullptr;
    insert_.reset();
    if (sqlite3_prepare_v2(db_.get(), insert.constData(), int(insert.size()), &statement, nullptr) !=
        SQLITE_OK)
        Fail(QString::fromUtf8(insert));
    insert_.reset(statement);
}

void SqliteBoardStore::AddRow(const std::vector<ReaderValue>& values)
{
    sqlite3_stmt* statement = insert_.get();
    for (size_t i = 0; i < values.size(); ++i) {
        const ReaderValue& value = values[i];
        const int index = int(i) + 1;
        int rc = SQLITE_OK;
        switch (value.kind) {
        case ReaderValue::Kind::Integer:
            rc = sqlite3_bind_int64(statement, index, value.integer);
            break;
        case ReaderValue::Kind::Double:
            rc = sqlite3_bind_double(statement, index, value.number);
            break;
        case ReaderValue::Kind::Text:
            // The bytes outlive the step that stores them: no copy.
            rc =
                sqlite3_bind_text(statement, index, value.text.data(), int(value.text.size()), SQLITE_STATIC);
            break;
        // Nulls are bound explicitly because sqlite3_reset keeps old bindings: the previous row's
        // value would be stored again.
        case ReaderValue::Kind::Null:
            rc = sqlite3_bind_null(statement, index);
            break;
        }
        if (rc != SQLITE_OK)
            Fail(QStringLiteral("binding a value"));
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        Fail(QStringLiteral("storing a row"));
    // The text bindings now point at bytes that may vanish, which holds only because the next row
    // rebinds every column before stepping.
    sqlite3_reset(statement);
}

void SqliteBoardStore::Finish()
{
    insert_.reset();
    Execute("COMMIT");
}
