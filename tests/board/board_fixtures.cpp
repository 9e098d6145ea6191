// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/board/board_fixtures.h"
#include "tools/inspect/model_json.h"
#include <QDir>
#include <stdexcept>

// Builds small board tables in memory, writes them out as a board file, and turns a loaded model
// into bytes that can be compared. The tables from ExampleBoard can be changed cell by cell
// through SetCell, which finds its column with ColumnIndex, and are then handed to WriteBoard.
// Changes made to the tables after WriteBoard do not reach the file.
BoardTables ExampleBoard()
{
    BoardTables t;
    // The first point comes again at the end to close the outline, because lines join only
    // neighbouring points.
    t.layout = LayoutTable({
        {0.0, 0.0, 0.0, QStringLiteral("1")},
        {1000.0, 0.0, 0.0, QStringLiteral("1")},
        {1000.0, 500.0, 0.25, QStringLiteral("1")},
        {0.0, 500.0, 0.0, QStringLiteral("1")},
        {0.0, 0.0, 0.0, QStringLiteral("1")},
    });
    t.pin = PinTable({
        {100.0, 40.0, 1, 1, QStringLiteral("1"), QStringLiteral("GND"), QStringLiteral("U1"),
         QStringLiteral("(T)")},
        {120.0, 50.0, 2, 1, QStringLiteral("2"), QStringLiteral("VCC"), QStringLiteral("U1"),
         QStringLiteral("(T)")},
        {500.0, 250.0, 1, 2, QStringLiteral("1"), QStringLiteral("GND"), QStringLiteral("R1"),
         QStringLiteral("(B)")},
        {520.0, 250.0, 2, 2, QStringLiteral("2"), QStringLiteral("N1"), QStringLiteral("R1"),
         QStringLiteral("(B)")},
        {900.0, 100.0, 1, 0, QStringLiteral("A"), QStringLiteral("GND"), QStringLiteral("J1"),
         QStringLiteral("(T)")},
    });
    // Each nail shares the exact spot and net of a pin: TP1 lies on pin 1 of U1, TP2 on pin 1 of
    // R1.
    t.nail = NailTable({
        {100.0, 40.0, QStringLiteral("TP1"), QStringLiteral("P75"), QStringLiteral("A1"),
         QStringLiteral("GND"), QStringLiteral("(T)")},
        {500.0, 250.0, QStringLiteral("TP2"), QStringLiteral("P100"), QStringLiteral("B2"),
         QStringLiteral("GND"), QStringLiteral("(B)")},
    });
    return t;
}

QString WriteBoard(const QTemporaryDir& dir, const QString& name, const BoardTables& tables)
{
    const QString path = dir.filePath(name + QStringLiteral(".qn"));
    std::vector<JetTable> all{tables.layout, tables.pin};
    // Without withNail the file has no nail table at all, which is a different case from an empty
    // one.
    if (tables.withNail)
        all.push_back(tables.nail);
    WriteJetFile(path, all);
    return path;
}

QByteArray DumpModel(const BoardModel& model)
{
    // The pointer state is not part of the report but a load must keep it too.
    QByteArray dump = ModelJson(model, InspectRun{});
    dump += "Pointer " + ExactNumber(model.PointerX) + ' ' + ExactNumber(model.PointerY) + ' ' +
            ExactNumber(model.PressX) + ' ' + ExactNumber(model.PressY) + ' ' +
            QByteArray::number(model.PressButton) + ' ' + QByteArray::number(model.RubberBandDrawn) + ' ' +
            QByteArray::number(model.AfterDoubleClick) + ' ' + QByteArray::number(model.NavigatorImageSide) +
            ' ' + model.CommandLinePath.toUtf8();
    return dump;
}

int ColumnIndex(const JetTable& table, const QString& name)
{
    for (size_t i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    // Throwing makes a mistyped column name stop the case instead of changing a wrong cell.
    throw std::logic_error("the fixture has no column " + name.toStdString());
}

void SetCell(JetTable& table, int row, const QString& column, const QVariant& value)
{
    table.rows.at(size_t(row)).at(size_t(ColumnIndex(table, column))) = value;
}
