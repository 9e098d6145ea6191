// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect run as a user runs it, from the folder the test programs are built in.
#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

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

// Its JSON answer; the test fails, and gets an empty object, when it ends otherwise or
// answers no JSON.
inline QJsonObject RunInspectJson(const QStringList& arguments)
{
    const InspectOutput run = RunInspect(arguments);
    if (run.status != 0) {
        QTest::qFail(qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(QString::fromUtf8(run.err))),
                     __FILE__, __LINE__);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    if (error.error != QJsonParseError::NoError)
        QTest::qFail(qPrintable(error.errorString()), __FILE__, __LINE__);
    return doc.object();
}
