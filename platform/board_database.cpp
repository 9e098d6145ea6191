#include "platform/board_database.h"

#include "platform/reader_errors.h"
#include "platform/reader_stream.h"
#include "platform/sqlite_board_store.h"

#include <QRegularExpression>
#include <exception>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Nets, parts and pin names repeat by the thousand on a board. A cache of the texts met
// lately, one per slot of their hash, lets the cells that repeat a text share one decoded
// copy: an allocation saved per cell, and a model a good deal smaller.
class TextCache {
public:
    QString Get(std::string_view bytes)
    {
        uint32_t hash = 2166136261u;
        for (const char c : bytes)
            hash = (hash ^ uint8_t(c)) * 16777619u;
        Slot& slot = slots_[hash & (SlotCount - 1)];
        if (!slot.used || slot.bytes != bytes) {
            slot.used = true;
            slot.bytes.assign(bytes);
            slot.text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        return slot.text;
    }

private:
    static constexpr size_t SlotCount = size_t(1) << 12;
    struct Slot {
        bool used = false;
        std::string bytes;
        QString text;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(SlotCount);
};

} // namespace

struct BoardDatabase::Impl {
    QString path;
    SqliteHandle db;
    TextCache texts;
};

void ResultSet::Close()
{
    open_ = false;
    std::vector<QVariant>().swap(cells_);
    columns_.clear();
    rowCount_ = 0;
    current_ = 0;
}

int ResultSet::ColumnIndex(const QString& column) const
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const QVariant& ResultSet::ValueAt(int column) const
{
    if (!open_ || current_ >= rowCount_ || column < 0 || size_t(column) >= columns_.size())
        throw LoadError(QStringLiteral("No current row to read column %1 from, in the result of: %2")
                            .arg(column + 1)
                            .arg(statement_));
    return cells_[current_ * columns_.size() + size_t(column)];
}

QVariant ResultSet::Value(const QString& column) const
{
    if (!open_ || current_ >= rowCount_)
        throw LoadError(QStringLiteral("No current row to read \"%1\" from, in the result of: %2").arg(column, statement_));
    const int index = ColumnIndex(column);
    if (index < 0)
        throw LoadError(QStringLiteral("The result of the statement has no column \"%1\": %2").arg(column, statement_));
    return cells_[current_ * columns_.size() + size_t(index)];
}

BoardDatabase::BoardDatabase(const QString& path) : BoardDatabase(path, ReaderLimits{}) {}

// The tables are stored as the helper's output arrives, so storing overlaps reading. A
// fault found in the stream is held until the helper has ended: a helper that crashed or
// ran too long is reported as such, as when its whole output is checked afterwards.
BoardDatabase::BoardDatabase(const QString& path, const ReaderLimits& limits) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    SqliteBoardStore store(path);
    ReaderStreamDecoder decoder(path, store);
    std::exception_ptr fault;
    const int exitCode = RunReaderHelper(path, {}, limits, [&](QByteArrayView piece) {
        if (fault)
            return;
        try {
            decoder.Feed(piece);
        } catch (...) {
            fault = std::current_exception();
        }
    });
    if (fault)
        std::rethrow_exception(fault);
    decoder.Finish();
    if (exitCode != 0)
        throw DamagedFileError(path, QStringLiteral("the reader ended with code %1").arg(exitCode));
    store.Finish();
    impl_->db = store.Release();
}

BoardDatabase::BoardDatabase(const QString& path, const ReaderOutput& output) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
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

QVariant ColumnValue(sqlite3_stmt* statement, int column, TextCache& texts)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(texts.Get(std::string_view(bytes, size_t(sqlite3_column_bytes(statement, column)))));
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
        for (int i = 0; i < columns; ++i)
            result.cells_.push_back(ColumnValue(raw, i, impl_->texts));
        ++result.rowCount_;
    }
    result.open_ = true;
    return result;
}
