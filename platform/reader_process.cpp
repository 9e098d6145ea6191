// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reader_process.h"

#include "platform/reader_errors.h"
#include "platform/reader_protocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

const char kHelperName[] = "quillon-jet-reader";
const qsizetype kBatchBytes = 64 * 1024;
// A caller told while the helper reads hears at least this often.
const qint64 kWatchedWaitMs = 20;

// Kills the helper on every way out, so no reader outlives its load.
struct ProcessGuard {
    QProcess& process;
    ~ProcessGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

void CheckFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw ReaderError(path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        throw ReaderError(path, QStringLiteral("it is a folder, not a file"));
    if (!info.isReadable())
        throw ReaderError(path, QStringLiteral("permission to read the file is denied"));
}

} // namespace

QString ReaderHelperPath()
{
    const QString folder = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return folder + QLatin1Char('/') + QLatin1String(kHelperName);
}

ReaderOutput RunReaderHelper(const QString& path, const QStringList& tables, const ReaderLimits& limits)
{
    QByteArray stream;
    const int exitCode =
        RunReaderHelper(path, tables, limits, [&stream](QByteArrayView piece) { stream += piece; });
    return ReaderOutput{stream, exitCode};
}

int RunReaderHelper(const QString& path, const QStringList& tables, const ReaderLimits& limits,
                    const std::function<void(QByteArrayView)>& onOutput,
                    const std::function<void()>& whileReading)
{
    CheckFile(path);
    const QString helper = limits.helperProgram.isEmpty() ? ReaderHelperPath() : limits.helperProgram;
    if (!QFileInfo(helper).isExecutable())
        throw ReaderError(path, QStringLiteral("the reader program %1 is missing").arg(helper));

    QStringList arguments{QStringLiteral("--max-memory"), QString::number(limits.maxMemoryBytes),
                          QStringLiteral("--max-cpu"), QString::number(limits.maxCpuSeconds)};
    arguments << limits.helperOptions << QStringLiteral("--") << path << tables;

    QProcess process;
    process.setProgram(helper);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // libmdb chatters on stderr; the stream itself carries every error the viewer uses.
    process.setStandardErrorFile(QProcess::nullDevice());
    ProcessGuard guard{process};
    const QDeadlineTimer deadline(limits.wallMilliseconds);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(std::max<qint64>(deadline.remainingTime(), 1000)))
        throw ReaderError(path, QStringLiteral("the reader program %1 cannot start").arg(helper));

    qint64 total = 0;
    auto take = [&] {
        const QByteArray piece = process.readAllStandardOutput();
        total += piece.size();
        if (total > limits.maxStreamBytes)
            throw TooLargeError(
                path,
                QStringLiteral("its tables come to more than the %1 the viewer takes in")
                    .arg(QString::fromStdString(reader_protocol::SizeText(uint64_t(limits.maxStreamBytes)))));
        if (!piece.isEmpty())
            onOutput(piece);
        return piece.size();
    };
    for (;;) {
        const qsizetype taken = take();
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired())
            throw DamagedFileError(path, QStringLiteral("reading it took longer than %1 seconds")
                                             .arg(limits.wallMilliseconds / 1000.0));
        if (whileReading)
            whileReading();
        // Woken for every page the helper writes, this side would spend more time waking
        // than reading; after a small piece it lets the helper fill the pipe for a moment
        // (the pipe holds far more than the helper writes in that time).
        if (taken > 0 && taken < kBatchBytes)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const qint64 longestWait = whileReading ? kWatchedWaitMs : 200;
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), longestWait)) + 1);
    }
    take();
    // On a crash QProcess gives the signal as the exit code. SIGSYS is the sandbox's: the
    // file led the reader to a call it may not make (or a library needs one it lacks).
    if (process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGSYS)
        throw DamagedFileError(path, QStringLiteral("the reader made a system call its sandbox forbids"));
    // Another signal, or an exit code the helper never chooses (a sanitizer's, a runtime's).
    if (process.exitStatus() == QProcess::CrashExit || (process.exitCode() != reader_protocol::kExitDone &&
                                                        process.exitCode() != reader_protocol::kExitFailure))
        throw DamagedFileError(path, QStringLiteral("the reader stopped abnormally"));
    return process.exitCode();
}
