// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/jetwriter/read_back.h"

#include <QStringDecoder>

#include <mdbtools.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Reads the user tables of a Jet file through libmdb's C interface into ReadTable values.
// ReadWithLibmdb opens the file, walks the catalog and, for each table it keeps, binds one buffer
// per column and fetches row after row. Texts come from those buffers through Utf8, other values
// from the page bytes through FixedValue. The two deleters hand libmdb's objects to unique_ptr, so
// they are released on a throw as well, each table before the handle it came from.
struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// A code without a name here keeps its number, as in "type15", so a comparison can still show
// which type was found.
QString TypeName(int code)
{
    switch (code) {
    case MDB_BOOL: return "boolean";
    case MDB_BYTE: return "byte";
    case MDB_INT: return "integer";
    case MDB_LONGINT: return "long";
    case MDB_FLOAT: return "float";
    case MDB_DOUBLE: return "double";
    case MDB_DATETIME: return "datetime";
    case MDB_TEXT: return "text";
    case MDB_MEMO: return "memo";
    default: return QString("type%1").arg(code);
    }
}

// Numbers straight from the row's bytes, so no text formatting stands between us and the value.
QVariant FixedValue(const unsigned char* at, int code)
{
    switch (code) {
    case MDB_BYTE: return qlonglong(at[0]);
    // The bytes are copied because a value in a row need not be aligned for its type. They are
    // taken in the machine's own byte order, while Jet stores the low byte first.
    case MDB_INT: { int16_t v; std::memcpy(&v, at, 2); return qlonglong(v); }
    case MDB_LONGINT: { int32_t v; std::memcpy(&v, at, 4); return qlonglong(v); }
    case MDB_FLOAT: { float v; std::memcpy(&v, at, 4); return double(v); }
    case MDB_DOUBLE:
    case MDB_DATETIME: { double v; std::memcpy(&v, at, 8); return v; }
    default: return {};
    }
}

// QString::fromUtf8 drops a leading byte-order mark, which is a character of the text here.
QString Utf8(const char* text, int length)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The explicit length keeps a zero byte inside the text from ending it early.
    return decoder(QByteArrayView(text, length));
}

} // namespace

std::vector<ReadTable> ReadWithLibmdb(const QString& path, const QStringList& only)
{
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS));
    if (!mdb)
        throw std::runtime_error("libmdb cannot open " + path.toStdString());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw std::runtime_error("libmdb cannot read the catalog of " + path.toStdString());
    std::vector<ReadTable> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        // An empty list keeps all user tables. Names must match in case.
        if (!only.isEmpty() && !only.contains(QString::fromUtf8(entry->object_name)))
            continue;
        std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
        if (!table)
            throw std::runtime_error(std::string("libmdb cannot read table ") + entry->object_name);
        // Fills table->columns, which the loops below read, so it has to come first.
        mdb_read_columns(table.get());
        ReadTable out;
        out.name = QString::fromUtf8(entry->object_name);
        // libmdb allocates the bind size for every text it converts: whole memos need a
        // megabyte, short texts a few hundred bytes.
        bool memo = false;
        for (unsigned c = 0; c < table->num_cols; ++c)
            memo = memo || static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->col_type == MDB_MEMO;
        const size_t bindSize = memo ? 1 << 20 : 4096;
        // Must precede the binding and agree with the buffers, since libmdb may write that many
        // bytes into each.
        mdb_set_bind_size(mdb.get(), bindSize);
        // libmdb keeps the addresses of these buffers and of the lengths while rows are fetched,
        // so neither vector may be resized after binding. The extra byte leaves room for a
        // terminator.
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(bindSize + 1));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            out.columns.push_back({QString::fromUtf8(column->name), TypeName(column->col_type), column->col_size});
            // libmdb counts bound columns from 1, the loop from 0.
            mdb_bind_column(table.get(), int(c) + 1, buffers[c].data(), &lengths[c]);
        }
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            std::vector<QVariant> row;
            for (unsigned c = 0; c < table->num_cols; ++c) {
                auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
                // A length of zero stands for a null and for an empty text alike, so both become a
                // null QVariant. The positions used below refer to the page holding the current
                // row, so they must be read before the next fetch.
                if (column->cur_value_len == 0)
                    row.emplace_back();
                else if (column->col_type == MDB_TEXT || column->col_type == MDB_MEMO)
                    row.emplace_back(Utf8(buffers[c].data(), lengths[c]));
                else
                    row.push_back(FixedValue(mdb->pg_buf + column->cur_value_start, column->col_type));
            }
            out.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(out));
    }
    return tables;
}
