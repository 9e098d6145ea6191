// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real Jet files kept beside the repository, never in it; tests that need them skip without them.
#include <QDir>
#include <QFileInfo>
#include <QString>

inline QString JetSamplesDir()
{
    return qEnvironmentVariable("QUILLON_JET_SAMPLES", QStringLiteral(JET_SAMPLES_DIR));
}

inline QString JetSample(const QString& name) { return QDir(JetSamplesDir()).filePath(name); }

#define REQUIRE_SAMPLE(path)                                                                                 \
    do {                                                                                                     \
        if (!QFileInfo::exists(path))                                                                        \
            QSKIP(qPrintable(QStringLiteral("sample %1 is absent (set QUILLON_JET_SAMPLES to its folder)")   \
                                 .arg(path)));                                                               \
    } while (false)
