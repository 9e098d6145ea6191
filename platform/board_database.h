// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board file's tables `layout`, `pin` and `Nail`, read from the Jet file by the
// reader helper process (libmdb never runs in the viewer) and kept, to be copied into an
// in-memory SQLite database, where statements run verbatim, the first time one needs it.
// Text compares without case, as in Jet. The loader answers the board's own statements
// from the kept tables where it can (board/quick_statements.h).
#include "platform/load_error.h"
#include "platform/reader_process.h"
#include "platform/reader_stream.h"
#include "platform/stored_tables.h"
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A client-side result set: every row is fetched when the statement runs, so the row
// count is exact before the first row is read.
class ResultSet
{
public:
    bool IsOpen() const { return open_; }
    void Close();
    bool IsEmpty() const { return rowCount_ == 0; }
    qsizetype RowCount() const { return qsizetype(rowCount_); }
    int ColumnCount() const { return int(columns_.size()); }
    QString ColumnName(int column) const { return columns_.at(size_t(column)); }
    bool AtEnd() const { return current_ >= rowCount_; }
    void MoveNext()
    {
        ++current_;
        PrefetchTexts();
    }
    // The current row's value of a column named without regard to case: a null QVariant
    // for a missing value, double or qlonglong for numbers, QString for text.
    // Throws LoadError when there is no such column or no current row.
    QVariant Value(const QString& column) const;
    // The position of a column named without regard to case, or -1 when there is none.
    int ColumnIndex(const QString& column) const;
    // The current row's value at a position from ColumnIndex; throws LoadError when there
    // is no current row.
    QVariant ValueAt(int column) const;
    // The same cell as it is stored, for readers that take plain numbers and texts without
    // making a QVariant; TextOf gives a Text cell's text. Read once per cell of a board,
    // so it stays in line. Valid until the result moves to another row.
    const StoredValue& CellAt(int column) const
    {
        if (!open_ || current_ >= rowCount_ || column < 0 || size_t(column) >= columns_.size())
            NoCell(column);
        if (unpackedRow_ != current_)
            UnpackRow();
        return row_[size_t(column)];
    }
    const QString& TextOf(const StoredValue& cell) const { return (*texts_)[cell.item]; }

    // A result made without SQL: cells row after row, texts pointing into `texts`.
    ResultSet(const QString& statement, std::vector<QString> columns, const std::vector<StoredValue>& cells,
              std::shared_ptr<const TextList> texts);
    // The rows `rows` of a table's cells only, in that order: the cells are shared, not
    // copied.
    ResultSet(const QString& statement, std::vector<QString> columns, CellBlocks cells,
              QList<int64_t> wideIntegers, std::vector<size_t> rows,
              std::shared_ptr<const TextList> texts);
    ResultSet() = default;

private:
    friend class BoardDatabase;
    QVariant ToVariant(const StoredValue& cell) const;
    [[noreturn]] void NoCell(int column) const;
    void UnpackRow() const;
    void PrefetchTexts() const;

    bool open_ = false;
    std::vector<QString> columns_;
    // Row after row, one value per column, in 8 bytes each: a result of a quarter of a
    // million rows stays compact, and a QVariant is made only for the cells read.
    CellBlocks cells_;
    QList<int64_t> wide_; // the whole numbers too wide to pack
    // When picked_, the result's rows are these rows of cells_.
    std::vector<size_t> rows_;
    bool picked_ = false;
    // The current row's cells unpacked, for CellAt's references.
    mutable std::vector<StoredValue> row_;
    mutable size_t unpackedRow_ = SIZE_MAX;
    std::shared_ptr<const TextList> texts_;
    std::vector<QByteArray> blobs_;
    size_t rowCount_ = 0;
    size_t current_ = 0;
    QString statement_; // names the statement in error texts
};

// Told while the reader helper reads, at least every few tens of milliseconds whether or
// not it writes, how far it has come. It may throw to end the read; the helper is ended.
using ReadWatch = std::function<void(const PagesRead&)>;

class BoardDatabase
{
public:
    // Reads the board file through the reader helper. Throws LoadError naming the file
    // when it cannot be read, is damaged or is not a board file.
    explicit BoardDatabase(const QString& path);
    // The same under other limits on the reader helper (tests pass short ones), telling
    // watch how the read goes.
    BoardDatabase(const QString& path, const ReaderLimits& limits, const ReadWatch& watch = {});
    // The same from output the helper already gave: its stream is checked as strictly.
    BoardDatabase(const QString& path, const ReaderOutput& output);
    ~BoardDatabase();
    BoardDatabase(const BoardDatabase&) = delete;
    BoardDatabase& operator=(const BoardDatabase&) = delete;

    // Runs one statement in SQLite. Throws LoadError with a clear description (a missing
    // table or column is named) when it fails.
    ResultSet Run(const QString& sql);
    // The tables as the reader helper sent them.
    const StoredTables& Tables() const;
    // How far the helper read them: all of it, once the database is made.
    PagesRead Pages() const;
    // Whether the file read was a test netlist rather than a Jet board file.
    bool IsNetlist() const;
    // The unit the file states its places in ("inch", "mm" or "mil"), as its reader told;
    // empty when the file does not say.
    QString FileUnit() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
