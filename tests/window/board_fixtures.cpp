// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/board_fixtures.h"
#include "tools/jet/board_tables.h"

namespace {
// Five corner rows, the last repeating the first, so that joining neighbours closes the outline: 5
// rows give 4 sides.
JetRows Rectangle(double w, double h)
{
    const QString g = QStringLiteral("1");
    return {{0.0, 0.0, 0.0, g}, {w, 0.0, 0.0, g}, {w, h, 0.0, g}, {0.0, h, 0.0, g}, {0.0, 0.0, 0.0, g}};
}

// Makes a text cell; the short name keeps the tables below readable as rows.
QVariant T(const char* s)
{
    return QString::fromLatin1(s);
}
} // namespace

void WriteSmallBoard(const QString& path)
{
    // GND joins a pin on each side (U1.1 and R1.1) with nail A1, and VCC joins U1.2 with A2, so a
    // search for GND has something to find on both sides.
    WriteBoardFile(path, Rectangle(10, 5),
                   {{2.0, 2.0, 1, 1, T("1"), T("GND"), T("U1"), T("(T)")},
                    {3.0, 2.0, 2, 1, T("2"), T("VCC"), T("U1"), T("(T)")},
                    {7.0, 3.0, 1, 2, T("1"), T("GND"), T("R1"), T("(B)")}},
                   {{5.0, 1.0, T("1"), T("T"), T("A1"), T("GND"), T("(T)")},
                    {5.0, 4.0, T("2"), T("T"), T("A2"), T("VCC"), T("(B)")}});
}

void WriteSquareBoard(const QString& path)
{
    // Everything lies on the top side; the nail at (10, 10) is the exact centre and shares net N1
    // with pin 1 of C7.
    WriteBoardFile(path, Rectangle(20, 20),
                   {{4.0, 4.0, 1, 1, T("1"), T("N1"), T("C7"), T("(T)")},
                    {6.0, 4.0, 2, 1, T("2"), T("N2"), T("C7"), T("(T)")}},
                   {{10.0, 10.0, T("9"), T("T"), T("B2"), T("N1"), T("(T)")}});
}

void WriteBoardWithoutOutline(const QString& path)
{
    // A pin and a nail are still there, so the outline is the one table that is empty.
    WriteBoardFile(path, {}, {{2.0, 2.0, 1, 1, T("1"), T("GND"), T("U1"), T("(T)")}},
                   {{5.0, 1.0, T("1"), T("T"), T("A1"), T("GND"), T("(T)")}});
}

void WriteBoardWithoutNails(const QString& path)
{
    // Of the small board's pins only the first, U1.1, is written.
    WriteBoardFile(path, Rectangle(10, 5), {{2.0, 2.0, 1, 1, T("1"), T("GND"), T("U1"), T("(T)")}}, {});
}

void WriteMeasureBoard(const QString& path)
{
    // The coordinates are sums of powers of two (1.5625 = 25/16, 0.3125 = 5/16), so floating point
    // holds them exactly and measured distances start from no rounding error.
    WriteBoardFile(path, Rectangle(2, 1.25),
                   {{0.5, 0.25, 1, 1, T("1"), T("GND"), T("U1"), T("(T)")},
                    {1.25, 0.75, 2, 1, T("2"), T("VCC"), T("U1"), T("(T)")},
                    {1.75, 1.0, 1, 2, T("1"), T("GND"), T("R1"), T("(B)")}},
                   {{1.5625, 0.3125, T("1"), T("T"), T("A1"), T("GND"), T("(T)")},
                    {0.25, 1.125, T("2"), T("T"), T("A2"), T("VCC"), T("(B)")}});
}
