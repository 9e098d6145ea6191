// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/jet_table_rows.h"

#include "platform/jet_reader/jet_values.h"
#include "platform/reader_protocol.h"

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace reader_protocol;

// Row-offset flags of a data page: a slot marked moved holds only the 4-byte address
// of the row's new place; the new place is marked deleted so that a physical scan skips
// it. Jet itself returns a moved row at its original slot.
constexpr int kDeletedFlag = 0x8000;
constexpr int kMovedFlag = 0x4000;
constexpr int kOffsetMask = 0x1fff;
constexpr int kMaxRowsPerPage = 1000;
constexpr int kMaxMoves = 16;

class TableScan {
public:
    TableScan(MdbTableDef* table, const FrameWriter& frame, const std::function<void()>& onPage)
        : table_(table), mdb_(table->entry->mdb), frame_(frame), onPage_(onPage), fields_(table->num_cols)
    {
    }

    void Run()
    {
        WriteHeader();
        mdb_rewind_table(table_);
        std::set<guint32> seen;
        while (mdb_read_next_dpg(table_)) {
            const guint32 page = table_->cur_phys_pg;
            // A damaged usage map can name a page twice or forever.
            if (!seen.insert(page).second)
                throw std::runtime_error("a data page is listed twice");
            ScanPage(page);
            if (onPage_)
                onPage_();
        }
    }

private:
    void WriteHeader()
    {
        std::string payload;
        PutText(payload, table_->name);
        PutU32(payload, table_->num_cols);
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
            payload.push_back(char(KindOfColumn(*column)));
            PutText(payload, ValidUtf8(column->name));
        }
        frame_(char(Frame::Table), payload);
    }

    int RowCount() const { return mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset); }
    int RawOffset(int row) const
    {
        return mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset + 2 + row * 2);
    }

    bool IsTablePage() const
    {
        return mdb_->pg_buf[0] == MDB_PAGE_DATA && guint32(mdb_get_int32(mdb_->pg_buf, 4)) == table_->entry->table_pg;
    }

    void ScanPage(guint32 page)
    {
        const int rows = RowCount();
        if (rows < 0 || rows > kMaxRowsPerPage)
            throw std::runtime_error("a data page has an impossible row count");
        for (int row = 0; row < rows; ++row) {
            const int raw = RawOffset(row);
            if (raw & kDeletedFlag)
                continue;
            if (raw & kMovedFlag) {
                FollowMovedRow(row);
                if (mdb_read_pg(mdb_, page) != mdb_->fmt->pg_size)
                    throw std::runtime_error("a data page cannot be read again");
                continue;
            }
            WriteRow(row);
        }
    }

    // Reads the address a moved row's slot holds and writes the row found there.
    void FollowMovedRow(int row)
    {
        for (int moves = 0; moves < kMaxMoves; ++moves) {
            int start = 0;
            size_t length = 0;
            if (mdb_find_row(mdb_, row, &start, &length) != 0 || length < 4)
                throw std::runtime_error("a moved row has no valid address");
            start &= kOffsetMask;
            const int targetRow = mdb_->pg_buf[start];
            const guint32 targetPage = guint32(mdb_->pg_buf[start + 1]) | guint32(mdb_->pg_buf[start + 2]) << 8 |
                                       guint32(mdb_->pg_buf[start + 3]) << 16;
            if (mdb_read_pg(mdb_, targetPage) != mdb_->fmt->pg_size || !IsTablePage() || targetRow >= RowCount())
                throw std::runtime_error("a moved row points outside its table");
            row = targetRow;
            // The far half carries the deleted flag; only a further move matters there.
            if (!(RawOffset(row) & kMovedFlag)) {
                WriteRow(row);
                return;
            }
        }
        throw std::runtime_error("a moved row moves too often");
    }

    void WriteRow(int row)
    {
        int start = 0;
        size_t length = 0;
        if (mdb_find_row(mdb_, row, &start, &length) != 0)
            throw std::runtime_error("a row lies outside its page");
        if (length == 0)
            return;
        const int count = mdb_crack_row(table_, start & kOffsetMask, length, fields_.data());
        if (count < 0)
            throw std::runtime_error("a row cannot be read");
        // Fields come back with their column numbers; emit them in column order.
        byColumn_.assign(table_->num_cols, nullptr);
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            const MdbField& field = fields_[i];
            if (field.colnum < 0 || unsigned(field.colnum) >= table_->num_cols)
                throw std::runtime_error("a row names a column that does not exist");
            byColumn_[field.colnum] = &field;
        }
        payload_.clear();
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
            if (!byColumn_[i])
                PutNull(payload_);
            else
                PutFieldValue(payload_, mdb_, *column, *byColumn_[i]);
        }
        frame_(char(Frame::Row), payload_);
    }

    MdbTableDef* table_;
    MdbHandle* mdb_;
    const FrameWriter& frame_;
    const std::function<void()>& onPage_;
    std::vector<MdbField> fields_;
    // Kept from row to row, so a row costs no allocation of its own.
    std::vector<const MdbField*> byColumn_;
    std::string payload_;
};

} // namespace

void WriteTableFrames(MdbTableDef* table, const FrameWriter& frame, const std::function<void()>& onPage)
{
    TableScan(table, frame, onPage).Run();
}

uint32_t CountDataPages(MdbTableDef* table, uint32_t filePages)
{
    MdbHandle* mdb = table->entry->mdb;
    uint32_t count = 0;
    // Page numbers come out rising; a damaged map may name pages past the file's end,
    // which no scan reads.
    for (gint32 page = 0;;) {
        page = mdb_map_find_next(mdb, table->usage_map, unsigned(table->map_sz), guint32(page));
        if (page < 0)
            return filePages;
        if (page == 0 || guint32(page) >= filePages)
            return count;
        ++count;
    }
}
