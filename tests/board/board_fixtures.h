// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board files written at run time, each as small as the case it shows.
#include "board/board_model.h"
#include "tools/jet/board_tables.h"
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The three tables of one board file, kept apart so a case can change one of them.
struct BoardTables {
    JetTable layout = LayoutTable({});
    JetTable pin = PinTable({});
    JetTable nail = NailTable({});
    bool withNail = true;
};

// An outline from (0, 0) to (1000, 500) in one group, pins well inside it on both sides
// (U1 on top spanning X 100..120 and Y 40..50, R1 below, J1 through the board) and a
// nail on each side.
BoardTables ExampleBoard();

// Writes the tables into `dir` as `name`.qn and gives the file's path.
QString WriteBoard(const QTemporaryDir& dir, const QString& name, const BoardTables& tables);

// The whole model, every number exactly: two equal dumps mean two equal models.
QByteArray DumpModel(const BoardModel& model);

// The index of a column in a table, by name.
int ColumnIndex(const JetTable& table, const QString& name);
// Sets one cell of a table, by row and column name.
void SetCell(JetTable& table, int row, const QString& column, const QVariant& value);
