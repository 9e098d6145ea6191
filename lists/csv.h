// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated lines as spreadsheets read them: UTF-8, a field quoted when it holds a
// comma, a quote or a line break, quotes doubled inside; each line ends in "\n".
#include <QByteArray>
#include <QStringList>

QByteArray CsvLine(const QStringList& fields);
