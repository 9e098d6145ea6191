// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/libmdb_baseline.h"
#include "platform/jet_reader/libmdb.h"
#include <memory>
#include <stdexcept>
#include <vector>

// Opens the file and its catalogue, then reads the tables one after another, binding every column
// to a buffer and counting the rows fetched. A table that is missing or cannot be read throws, so
// no partial count is returned for it.
long FetchAllRowsWithLibmdb(const std::string& path)
{
    std::unique_ptr<MdbHandle, MdbClose> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw std::runtime_error("libmdb cannot open " + path);
    long rows = 0;
    for (const char* name : {"layout", "pin", "Nail"}) {
        MdbCatalogEntry* entry = FindTable(mdb.get(), name);
        if (!entry)
            throw std::runtime_error(std::string("no table ") + name);
        std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get()))
            throw std::runtime_error(std::string("cannot read table ") + name);
        mdb_rewind_table(table.get());
        // mdb_fetch_row writes into these buffers through the bound pointers, so they must stay in
        // place until the loop ends.
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        for (unsigned i = 0; i < table->num_cols; ++i)
            mdb_bind_column(table.get(), int(i) + 1, buffers[i].data(), nullptr);
        while (mdb_fetch_row(table.get()))
            ++rows;
    }
    return rows;
}
