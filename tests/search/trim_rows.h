// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows for a find's trimming, in a table of (command, typed, found): the name with spaces
// around it is found; with a tab, a no-break space or an ideographic space before or
// after it, it is not, since only the space U+0020 is trimmed.
#include <QTest>

inline void AddTrimRows(const char* command, bool which, const QString& name)
{
    QTest::addRow("%s with spaces around", command)
        << which << QStringLiteral("  ") + name + QStringLiteral(" ") << true;
    for (const QString& blank : {QStringLiteral("\u00A0"), QStringLiteral("\t"), QStringLiteral("\u3000")}) {
        QTest::addRow("%s then U+%04X", command, blank[0].unicode()) << which << name + blank << false;
        QTest::addRow("U+%04X then %s", blank[0].unicode(), command) << which << blank + name << false;
    }
}
