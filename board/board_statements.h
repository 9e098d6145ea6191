// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine statements a load runs, in the order it runs them, exactly as the board
// format has them (the blanks round the two grouping statements belong to them).
#include <QString>

// Each statement stays whole on its line.
// clang-format off
namespace BoardStatements {
inline const QString OutlineExtents =
    QStringLiteral("select max(x) as Xmax ,min(X) as Xmin,max(-Y) as Ymax,min(-Y) as Ymin from layout");
inline const QString PinExtents =
    QStringLiteral("select max(x) as Xmax ,min(X) as Xmin,max(-Y) as Ymax,min(-Y) as Ymin from pin");
inline const QString Outline = QStringLiteral("select * from layout");
inline const QString TopPins = QStringLiteral("select * from pin where layer=1 or layer=0");
inline const QString BottomPins = QStringLiteral("select * from pin where layer=2 or layer=0");
inline const QString TopParts = QStringLiteral(
    " SELECT part as name,  min(x) AS X1, max(x) AS X2, min(-y) AS Y1, max(-y) AS Y2 From pin where tb='(T)' GROUP BY part ");
inline const QString BottomParts = QStringLiteral(
    " SELECT part as name,  min(x) AS X1, max(x) AS X2, min(-y) AS Y1, max(-y) AS Y2 From pin where tb='(B)' GROUP BY part ");
inline const QString BottomNails = QStringLiteral("select * from Nail where tb='(B)'");
inline const QString TopNails = QStringLiteral("select * from Nail where tb='(T)'");
// clang-format on
} // namespace BoardStatements
