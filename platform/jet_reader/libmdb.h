// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libmdb's header wraps its own includes in extern "C"; glib must come first so its
// C++ parts are seen outside that block.
#include <glib.h>
#include <iconv.h>
#include <locale.h>

#include <mdbtools.h>

#include <cstddef>
#include <string>
#include <strings.h>

// Owners for libmdb's handles, and the catalog look-up both readers of a file use.
struct MdbClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// The table of that name, matched without case, or nullptr.
inline MdbCatalogEntry* FindTable(MdbHandle* mdb, const std::string& name)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && strcasecmp(entry->object_name, name.c_str()) == 0)
            return entry;
    }
    return nullptr;
}

// Why libmdb is not to read these bytes, or nullptr. It goes by a zero first byte and the
// version at 0x14 (0 Jet 3, 1 Jet 4, 2 and up the Access 2007 formats); only Jet 4 is
// read here, as Jet 3 would have libmdb load a code-page converter from disk, which the
// helper's sandbox forbids.
inline const char* Jet4HeaderProblem(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size <= 0x14 || bytes[0] != 0)
        return "it is not a Jet database";
    if (bytes[0x14] != MDB_VER_JET4)
        return "it is not a Jet 4.0 database";
    return nullptr;
}
