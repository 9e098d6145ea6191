// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated lines as spreadsheets read them: UTF-8, a field quoted when it holds a
// comma, a quote or a line break, quotes doubled inside; each line ends in "\n".
#include <QByteArray>
#include <QStringList>

// The fields as they are: for scripts, which want the board's texts untouched.
QByteArray CsvLine(const QStringList& fields);

// For a file a person opens in a spreadsheet: a field that a spreadsheet would take for a
// formula (it begins with =, +, -, @, a tab or a carriage return: a net "+5V", or one a
// crafted board planted) is written quoted, after an apostrophe that keeps it text.
QByteArray SpreadsheetCsvLine(const QStringList& fields);
// Begins such a file, so that spreadsheets read its names as UTF-8 and not as the
// machine's own code page.
inline constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";
