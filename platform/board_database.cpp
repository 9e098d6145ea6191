// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_database.h"

#include "platform/netlist_format.h"
#include "platform/reader_errors.h"
#include "platform/reader_stream.h"
#include "platform/sqlite_board_store.h"

#include <QFile>
#include <QRegularExpression>
#include <exception>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BoardDatabase::Impl {
    QString path;
    bool netlist = false;
    StoredTables tables;
    PagesRead pages;
    QString fileUnit;
    SqliteHandle db; // made from the tables when a statement first needs SQLite

    sqlite3* Sqlite();
};

void ResultSet::Close()
{
    open_ = false;
    cells_ = {};
    wide_ = {};
    std::vector<size_t>().swap(rows_);
    picked_ = false;
    row_.clear();
    unpackedRow_ = SIZE_MAX;
    texts_.reset();
    blobs_.clear();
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

ResultSet::ResultSet(const QString& statement, std::vector<QString> columns, const std::vector<StoredValue>& cells,
                     std::shared_ptr<const TextList> texts)
    : open_(true), columns_(std::move(columns)), texts_(std::move(texts)),
      rowCount_(columns_.empty() ? 0 : cells.size() / columns_.size()), statement_(statement.trimmed())
{
    cells_ = CellBlocks(columns_.size());
    for (size_t row = 0; row < rowCount_; ++row) {
        PackedValue* packed = cells_.AppendRow();
        for (size_t i = 0; i < columns_.size(); ++i)
            packed[i] = PackedValue::Pack(cells[row * columns_.size() + i], wide_);
    }
}

ResultSet::ResultSet(const QString& statement, std::vector<QString> columns, CellBlocks cells,
                     QList<int64_t> wideIntegers, std::vector<size_t> rows,
                     std::shared_ptr<const TextList> texts)
    : open_(true), columns_(std::move(columns)), cells_(std::move(cells)), wide_(std::move(wideIntegers)),
      rows_(std::move(rows)), picked_(true), texts_(std::move(texts)), rowCount_(rows_.size()),
      statement_(statement.trimmed())
{
}

void ResultSet::UnpackRow() const
{
    const size_t width = columns_.size();
    const PackedValue* cells = cells_.Row(picked_ ? rows_[current_] : current_);
    row_.resize(width);
    for (size_t i = 0; i < width; ++i)
        row_[i] = cells[i].Unpack(wide_);
    unpackedRow_ = current_;
}

QVariant ResultSet::ToVariant(const StoredValue& cell) const
{
    switch (cell.kind) {
    case StoredValue::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case StoredValue::Kind::Double:
        return QVariant(cell.number);
    case StoredValue::Kind::Text:
        return QVariant((*texts_)[cell.item]);
    case StoredValue::Kind::Blob:
        return QVariant(blobs_[cell.item]);
    case StoredValue::Kind::Null:
        break;
    }
    return QVariant();
}

// A text read from a result is shared, not copied: its string and the block it shares
// (the count of its users beside its characters) lie wherever the pool put them, far apart
// in a large board. Their memory is asked for some rows ahead of the reader, step by step
// as each place becomes known (the row's cells, then its strings, then their blocks), so
// that the reader of a row finds it all at hand.
void ResultSet::PrefetchTexts() const
{
    constexpr size_t kCellsAhead = 32, kStringsAhead = 16, kBlocksAhead = 8;
    const size_t width = columns_.size();
    const auto cellsOf = [&](size_t row) { return cells_.Row(picked_ ? rows_[row] : row); };
    // The row's own cells first: a pick of a table's rows skips from page to page.
    if (current_ + kCellsAhead < rowCount_) {
        const char* cells = reinterpret_cast<const char*>(cellsOf(current_ + kCellsAhead));
        const size_t bytes = width * sizeof(PackedValue);
        for (size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(cells + at);
        __builtin_prefetch(cells + bytes - 1);
    }
    if (current_ + kStringsAhead < rowCount_) {
        const PackedValue* cells = cellsOf(current_ + kStringsAhead);
        for (size_t i = 0; i < width; ++i) {
            if (const int64_t item = cells[i].TextItem(); item >= 0)
                __builtin_prefetch(&(*texts_)[size_t(item)]);
        }
    }
    if (current_ + kBlocksAhead < rowCount_) {
        const PackedValue* cells = cellsOf(current_ + kBlocksAhead);
        for (size_t i = 0; i < width; ++i) {
            if (const int64_t item = cells[i].TextItem(); item >= 0)
                __builtin_prefetch((*texts_)[size_t(item)].constData());
        }
    }
}

void ResultSet::NoCell(int column) const
{
    throw LoadError(QStringLiteral("No current row to read column %1 from, in the result of: %2")
                        .arg(column + 1)
                        .arg(statement_));
}

QVariant ResultSet::ValueAt(int column) const
{
    return ToVariant(CellAt(column));
}

QVariant ResultSet::Value(const QString& column) const
{
    if (!open_ || current_ >= rowCount_)
        throw LoadError(QStringLiteral("No current row to read \"%1\" from, in the result of: %2")
                            .arg(column, statement_));
    const int index = ColumnIndex(column);
    if (index < 0)
        throw LoadError(
            QStringLiteral("The result of the statement has no column \"%1\": %2").arg(column, statement_));
    return ToVariant(CellAt(index));
}

BoardDatabase::BoardDatabase(const QString& path) : BoardDatabase(path, ReaderLimits{}) {}

// The tables are kept as the helper's output arrives, so keeping overlaps reading. A
// fault found in the stream is held until the helper has ended: a helper that crashed or
// ran too long is reported as such, as when its whole output is checked afterwards.
BoardDatabase::BoardDatabase(const QString& path, const ReaderLimits& limits, const ReadWatch& watch)
    : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    // The helper tells a netlist by its first line, as this does; a Jet file never begins so.
    if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        const QByteArray start = file.read(64 * 1024);
        impl_->netlist = LooksLikeNetlist(std::string_view(start.constData(), size_t(start.size())));
    }
    ReaderStreamDecoder decoder(path, impl_->tables);
    std::exception_ptr fault;
    const auto feed = [&](QByteArrayView piece) {
        if (fault)
            return;
        try {
            decoder.Feed(piece);
        } catch (...) {
            fault = std::current_exception();
        }
    };
    const int exitCode = watch ? RunReaderHelper(path, {}, limits, feed, [&] { watch(decoder.Pages()); })
                               : RunReaderHelper(path, {}, limits, feed);
    if (fault)
        std::rethrow_exception(fault);
    decoder.Finish();
    if (exitCode != 0)
        throw DamagedFileError(path, QStringLiteral("the reader ended with code %1").arg(exitCode));
    impl_->pages = decoder.Pages();
    impl_->fileUnit = decoder.FileUnit();
}

BoardDatabase::BoardDatabase(const QString& path, const ReaderOutput& output)
    : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    ReaderStreamDecoder decoder(path, impl_->tables);
    decoder.Feed(output.stream);
    decoder.Finish();
    impl_->pages = decoder.Pages();
    impl_->fileUnit = decoder.FileUnit();
    // A complete stream from a helper that still failed is not to be trusted.
    if (output.exitCode != 0)
        throw DamagedFileError(path, QStringLiteral("the reader ended with code %1").arg(output.exitCode));
}

sqlite3* BoardDatabase::Impl::Sqlite()
{
    if (db)
        return db.get();
    SqliteBoardStore store(path);
    tables.Replay(store);
    store.Finish();
    db = store.Release();
    return db.get();
}

BoardDatabase::~BoardDatabase() = default;

namespace {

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
    return LoadError(QStringLiteral("A statement failed on the board file \"%1\": %2 (statement: %3).")
                         .arg(path, message, sql.trimmed()));
}

} // namespace

const StoredTables& BoardDatabase::Tables() const
{
    return impl_->tables;
}

bool BoardDatabase::IsNetlist() const
{
    return impl_->netlist;
}

QString BoardDatabase::FileUnit() const
{
    return impl_->fileUnit;
}

PagesRead BoardDatabase::Pages() const
{
    return impl_->pages;
}

ResultSet BoardDatabase::Run(const QString& sql)
{
    sqlite3* db = impl_->Sqlite();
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
    TextPool& texts = impl_->tables.Texts();
    result.cells_ = CellBlocks(size_t(columns));
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw StatementError(impl_->path, sql, QString::fromUtf8(sqlite3_errmsg(db)));
        PackedValue* row = result.cells_.AppendRow();
        for (int i = 0; i < columns; ++i) {
            StoredValue cell;
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_INTEGER:
                cell.kind = StoredValue::Kind::Integer;
                cell.integer = sqlite3_column_int64(raw, i);
                break;
            case SQLITE_FLOAT:
                cell.kind = StoredValue::Kind::Double;
                cell.number = sqlite3_column_double(raw, i);
                break;
            case SQLITE_TEXT: {
                // Read as a blob: the bytes where they lie, where sqlite3_column_text would
                // copy each text to end it with a zero.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, i));
                const std::string_view text(bytes, size_t(sqlite3_column_bytes(raw, i)));
                cell.kind = StoredValue::Kind::Text;
                cell.item = texts.Intern(text);
                break;
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, i));
                cell.kind = StoredValue::Kind::Blob;
                cell.item = uint32_t(result.blobs_.size());
                result.blobs_.emplace_back(bytes, sqlite3_column_bytes(raw, i));
                break;
            }
            default:
                break;
            }
            row[i] = PackedValue::Pack(cell, result.wide_);
        }
        ++result.rowCount_;
    }
    result.texts_ = texts.Texts();
    result.open_ = true;
    return result;
}
