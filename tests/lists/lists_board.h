// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board the Lists tests open: parts on both sides (one with a lower-case name), a
// through-hole pin, nets of one and of several pins, nails top and bottom, two orphans,
// and names that CSV must quote.
#include "tests/board/board_fixtures.h"

// Nets in code-point order: "A,B" (2 pins, no nail), GND (3, TP1), N10 (2, TP10),
// N9 (1, none), VCC (2 with the layer-0 J1.1, TP2 below), clk (1, tp3).
// Parts: J1 (1 pin), K1 (12 pins, no net), U1 (4), u2 (2) on top; C9 (1), R1 (3) below.
// Nails: TP1, TP10, tp3, TP5 (no net name) on top; TP2, TP4 (net NOPE) below.
inline BoardTables ListsBoard()
{
    auto text = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    JetRows pins;
    auto pin = [&](const char* part, int number, int layer, const char* net) {
        pins.push_back({100.0 + 20 * pins.size(), 100.0 + number, number, layer, QString::number(number),
                        text(net), text(part), text(layer == 2 ? "(B)" : "(T)")});
    };
    pin("U1", 1, 1, "GND");
    pin("U1", 2, 1, "VCC");
    pin("U1", 3, 1, "N10");
    pin("U1", 10, 1, "N10");
    pin("u2", 1, 1, "clk");
    pin("u2", 2, 1, "GND");
    pin("R1", 1, 2, "GND");
    pin("R1", 2, 2, "A,B");
    pin("R1", 3, 2, "A,B");
    pin("J1", 1, 0, "VCC");
    pin("C9", 1, 2, "N9");
    for (int k = 1; k <= 12; ++k)
        pin("K1", k, 1, "");

    JetRows nails;
    auto nail = [&](const char* name, const char* type, const char* net, bool top) {
        nails.push_back({300.0 + 20 * nails.size(), 300.0, text(name), text(type),
                         QStringLiteral("G%1").arg(nails.size() + 1), text(net), text(top ? "(T)" : "(B)")});
    };
    nail("TP1", "P75", "GND", true);
    nail("TP2", "P75", "VCC", false);
    nail("tp3", "P100", "clk", true);
    nail("TP4", "P75", "NOPE", false);
    nail("TP5", "P75", "", true);
    nail("TP10", "5\"", "N10", true);

    BoardTables t = ExampleBoard();
    t.pin = PinTable(std::move(pins));
    t.nail = NailTable(std::move(nails));
    return t;
}
