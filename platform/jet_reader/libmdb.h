#pragma once
// libmdb's header wraps its own includes in extern "C"; glib must come first so its
// C++ parts are seen outside that block.
#include <glib.h>
#include <iconv.h>
#include <locale.h>

#include <mdbtools.h>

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
