// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences a failed read ends with, all naming the file.
#include "platform/load_error.h"
#include <QString>

inline QString ReaderDamagedReason() { return QStringLiteral("the file is damaged or is not a board file"); }

// "Cannot read the board file "<path>": <reason>."
inline LoadError ReaderError(const QString& path, const QString& reason)
{
    return LoadError(QStringLiteral("Cannot read the board file \"%1\": %2.").arg(path, reason));
}

// The damaged-file sentence, with what was seen in brackets when it helps.
inline LoadError DamagedFileError(const QString& path, const QString& detail = QString())
{
    return ReaderError(path, detail.isEmpty() ? ReaderDamagedReason()
                                              : QStringLiteral("%1 (%2)").arg(ReaderDamagedReason(), detail));
}

// A board beyond what the reader or the viewer takes: "the board is too large: <which limit>".
inline LoadError TooLargeError(const QString& path, const QString& detail)
{
    return ReaderError(path, QStringLiteral("the board is too large: %1").arg(detail));
}
