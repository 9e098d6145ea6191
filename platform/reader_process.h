// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the reader helper on a board file and collects what it writes, under limits.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Generous enough for a board of 250,000 pins, finite for a file that makes libmdb loop.
struct ReaderLimits {
    int wallMilliseconds = 60000;
    qint64 maxMemoryBytes = qint64(4) << 30;
    int maxCpuSeconds = 60;
    qint64 maxStreamBytes = qint64(1) << 30;
    // Tests run the helper's test build here, with the orders it takes before the file
    // (--test-act ...); empty: the helper beside this program.
    QString helperProgram;
    QStringList helperOptions;
};

// The helper program beside the running one (all programs share one folder).
QString ReaderHelperPath();

struct ReaderOutput {
    QByteArray stream;
    int exitCode = 0;
};

// Reads the named tables of the file (all three board tables when tables is empty) and
// returns the helper's whole output. Throws LoadError naming the file when the file is
// missing or unreadable, or the helper fails to start, crashes, is stopped by its
// sandbox, runs past its limits or writes more than the limit allows (the board is then
// too large). A helper that ends with an error of its own returns normally: its output
// says why.
ReaderOutput RunReaderHelper(const QString& path, const QStringList& tables, const ReaderLimits& limits);

// The same, handing the output on piece by piece as it arrives, so the caller works
// while the helper reads; returns the helper's exit code. whileReading, when given, is
// called between pieces and at least every few tens of milliseconds while the helper
// writes nothing. Throws as the above, and passes on whatever onOutput or whileReading
// throws (the helper is then ended).
int RunReaderHelper(const QString& path, const QStringList& tables, const ReaderLimits& limits,
                    const std::function<void(QByteArrayView)>& onOutput,
                    const std::function<void()>& whileReading = {});
