// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/jet_reading.h"

#include "platform/jet_reader/jet_table_rows.h"
#include "platform/jet_reader/libmdb.h"
#include "platform/reader_protocol.h"

#include <memory>
#include <stdexcept>
#include <strings.h>

namespace {

using namespace reader_protocol;

// Carries a failure out of ReadTables to ReadJetTables, which turns it into the Failure frame. It
// does not derive from std::exception.
struct Failed {
    Reason reason;
    std::string message;
};

// Checks the header before libmdb sees the bytes, then appends the tables' frames in a fixed
// order. A missing table is skipped, not treated as an error.
void ReadTables(const void* data, size_t size, std::string& out)
{
    if (const char* problem = Jet4HeaderProblem(data, size))
        throw Failed{Reason::Damaged, problem};
    // libmdb only reads the buffer (its stream is opened read-only).
    std::unique_ptr<MdbHandle, MdbClose> mdb(mdb_open_buffer(const_cast<void*>(data), size, MDB_NOFLAGS));
    if (!mdb)
        throw Failed{Reason::Damaged, "it is not a Jet database"};
    if (mdb->f->jet_version != MDB_VER_JET4)
        throw Failed{Reason::Damaged, "it is not a Jet 4.0 database"};
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw Failed{Reason::Damaged, "its catalog cannot be read"};
    for (const char* name : {"layout", "pin", "Nail"}) {
        MdbCatalogEntry* entry = FindTable(mdb.get(), name);
        if (!entry)
            continue;
        // Declared after mdb, so it is freed first, while the handle it was read through is still
        // open.
        std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get()))
            throw Failed{Reason::Damaged, std::string("table ") + name + " cannot be read"};
        try {
            WriteTableFrames(table.get(), [&out](char type, const std::string& payload) {
                PutFrame(out, Frame(type), payload);
            });
        } catch (const std::exception& e) {
            throw Failed{Reason::Damaged, e.what()};
        }
    }
}

} // namespace

// The stream closes with End only after all tables were written, otherwise with Failure. Frames
// appended before a failure stay in front of it, so a reader may see whole tables and then
// Failure.
JetReading ReadJetTables(const void* data, size_t size)
{
    JetReading reading;
    reading.stream.assign(kMagic, sizeof kMagic);
    try {
        ReadTables(data, size, reading.stream);
        PutFrame(reading.stream, Frame::End, {});
        reading.exitCode = kExitDone;
    } catch (const Failed& failed) {
        std::string payload;
        payload.push_back(char(failed.reason));
        PutText(payload, failed.message);
        PutFrame(reading.stream, Frame::Failure, payload);
        reading.exitCode = kExitFailure;
    }
    return reading;
}
