// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board statements answered straight from the tables the reader kept, in one pass
// each, where that answer is SQLite's own, value for value and row for row: a board of a
// quarter of a million pins opens without copying it into SQLite at all. Anything else
// (another statement, a missing table or column, a value SQL would treat in a way of its
// own) gives nothing, and SQLite answers.
#include "platform/board_database.h"
#include "platform/stored_tables.h"

#include <QString>
#include <optional>

std::optional<ResultSet> QuickAnswer(const StoredTables& tables, const QString& sql);
// A statement as a load runs it: answered from the kept tables where QuickAnswer can,
// otherwise in the database's SQLite copy.
ResultSet RunBoardStatement(BoardDatabase& db, const QString& sql);
