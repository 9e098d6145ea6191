// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect run as a user runs it, from the folder the test programs are built in.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

struct InspectOutput {
    int status = -1; // -1: it did not end normally
    QByteArray out, err;
};

inline InspectOutput RunInspect(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-inspect"), arguments);
    InspectOutput run;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
