// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board described as its outline points, pins and nails, written as a board file's
// tables at run time.
#include "tests/board/board_fixtures.h"
#include <QString>
#include <vector>

struct BoardPlan {
    struct Point {
        double x, y;
        int group;
    };
    struct Pin {
        double x, y;
        int layer; // 1 top, 2 bottom, 0 both
        QString part, name, net;
    };
    struct Nail {
        double x, y;
        QString name, type, net;
        bool top = true;
        QString grid = QStringLiteral("A1");
    };
    std::vector<Point> outline;
    std::vector<Pin> pins;
    std::vector<Nail> nails;

    // The same board with every coordinate times `factor`: in another unit.
    BoardPlan Scaled(double factor) const
    {
        BoardPlan s = *this;
        for (Point& p : s.outline)
            p.x *= factor, p.y *= factor;
        for (Pin& p : s.pins)
            p.x *= factor, p.y *= factor;
        for (Nail& n : s.nails)
            n.x *= factor, n.y *= factor;
        return s;
    }

    BoardTables Tables() const
    {
        JetRows layout, pinRows, nailRows;
        for (const Point& p : outline)
            layout.push_back({p.x, p.y, 0.0, QString::number(p.group)});
        int number = 0;
        for (const Pin& p : pins)
            pinRows.push_back({p.x, p.y, ++number, p.layer, p.name, p.net, p.part,
                               QString::fromLatin1(p.layer == 2 ? "(B)" : "(T)")});
        for (const Nail& n : nails)
            nailRows.push_back({n.x, n.y, n.name, n.type, n.grid, n.net,
                                QString::fromLatin1(n.top ? "(T)" : "(B)")});
        BoardTables t;
        t.layout = LayoutTable(std::move(layout));
        t.pin = PinTable(std::move(pinRows));
        t.nail = NailTable(std::move(nailRows));
        return t;
    }
};
