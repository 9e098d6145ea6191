#include "platform/board_database.h"

#include "platform/reader_errors.h"
#include "platform/reader_stream.h"
#include "platform/sqlite_board_store.h"

#include <QRegularExpression>
#include <sqlite3.h>

struct BoardDatabase::Impl {
    QString path;
    SqliteHandle db;
};

void ResultSet::Close()
{
    open_ = false;
    rows_.clear();
    columns_.clear();
    current_ = 0;
}

QVariant ResultSet::Value(const QString& column) const
{
    if (!open_ || current_ >= rows_.size())
        throw LoadError(QStringLiteral("No current row to read \"%1\" from, in the result of: %2").arg(column, statement_));
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0)
            return rows_[current_][i];
    }
    throw LoadError(QStringLiteral("The result of the statement has no column \"%1\": %2").arg(column, statement_));
}

BoardDatabase::BoardDatabase(const QString& path) : BoardDatabase(path, ReaderLimits{}) {}

BoardDatabase::BoardDatabase(const QString& path, const ReaderLimits& limits) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    const ReaderOutput output = RunReaderHelper(path, {}, limits);
    SqliteBoardStore store(path);
    DecodeReaderStream(output.stream, path, store);
    // A complete stream from a helper that still failed is not to be trusted.
    if (output.exitCode != 0)
        throw DamagedFileError(path, QStringLiteral("the reader ended with code %1").arg(output.exitCode));
    store.Finish();
    impl_->db = store.Release();
}

BoardDatabase::~BoardDatabase() = default;

namespace {

QVariant ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

// Turns SQLite's message into a sentence naming the file and what it lacks.
LoadError StatementError(const QString& path, const QString& sql, const QString& message)
{
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    if (const auto match = noTable.match(message); match.hasMatch())
        return LoadError(QStringLiteral("The board file \"%1\" has no table \"%2\" (statement: %3).")
                             .arg(path, match.captured(1), sql.trimmed()));
    if (const auto match = noColumn.match(message); match.hasMatch())
        return LoadError(QStringLiteral("The board file \"%1\" has no column \"%2\" (statement: %3).")
                             .arg(path, match.captured(1), sql.trimmed()));
    return LoadError(
        QStringLiteral("A statement failed on the board file \"%1\": %2 (statement: %3).").arg(path, message, sql.trimmed()));
}

} // namespace

ResultSet BoardDatabase::Run(const QString& sql)
{
    sqlite3* db = impl_->db.get();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
        throw StatementError(impl_->path, sql, QString::fromUtf8(sqlite3_errmsg(db)));
    SqliteStatement statement(raw);
    if (!statement || !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw StatementError(impl_->path, sql, QStringLiteral("exactly one statement is expected"));

    ResultSet result;
    result.statement_ = sql.trimmed();
    const int columns = sqlite3_column_count(raw);
    for (int i = 0; i < columns; ++i)
        result.columns_.push_back(QString::fromUtf8(sqlite3_column_name(raw, i)));
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw StatementError(impl_->path, sql, QString::fromUtf8(sqlite3_errmsg(db)));
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(ColumnValue(raw, i));
        result.rows_.push_back(std::move(row));
    }
    result.open_ = true;
    return result;
}
