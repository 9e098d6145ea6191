// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/jet/board_tables.h"

namespace {

// Pairs rows from the caller with fixed column lists and passes the resulting tables to the Jet
// writer as one file. Rows are matched to columns by position alone and are not checked here, so
// each row has to follow its table's column order.
JetTable Table(const char* name, std::vector<JetColumn> columns, JetRows rows)
{
    return {name, std::move(columns), std::move(rows)};
}

} // namespace

JetTable LayoutTable(JetRows rows, bool withGroup)
{
    // The last number is the length of a Text column in characters; the other types pass 0.
    std::vector<JetColumn> columns = {{"x", JetType::Double, 0}, {"y", JetType::Double, 0}, {"r", JetType::Double, 0}};
    if (withGroup)
        columns.push_back({"Group", JetType::Text, 20});
    return Table("layout", std::move(columns), std::move(rows));
}

JetTable PinTable(JetRows rows)
{
    return Table("pin",
                 {{"X", JetType::Double, 0}, {"Y", JetType::Double, 0}, {"Pin", JetType::Long, 0},
                  {"Layer", JetType::Integer, 0}, {"Name", JetType::Text, 50}, {"Net", JetType::Text, 50},
                  {"Part", JetType::Text, 50}, {"tb", JetType::Text, 3}},
                 std::move(rows));
}

JetTable NailTable(JetRows rows)
{
    return Table("Nail",
                 {{"X", JetType::Double, 0}, {"Y", JetType::Double, 0}, {"Nail", JetType::Text, 20},
                  {"Type", JetType::Text, 20}, {"Grid", JetType::Text, 20}, {"NetName", JetType::Text, 50},
                  {"tb", JetType::Text, 3}},
                 std::move(rows));
}

void WriteBoardFile(const QString& path, JetRows layoutRows, JetRows pinRows, JetRows nailRows)
{
    // LayoutTable runs with its default here, so each layout row needs a Group value as its
    // fourth.
    WriteJetFile(path, {LayoutTable(std::move(layoutRows)), PinTable(std::move(pinRows)), NailTable(std::move(nailRows))});
}
