// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table quillon-bench prints: a row per figure with its median and spread, the
// baseline measured beside it, the ratio, and the target with its verdict.
#include "bench/harness.h"
#include <QString>
#include <cstdio>
#include <optional>

// Turns the samples of one figure into a line of a Markdown table on standard output. Callers fill
// a Row and hand it to PrintRow, which works out medians, spread and ratios itself but prints
// target and verdict as given, so the caller must make the two agree. Without a baseline, the
// baseline and ratio columns show a dash.
struct Row {
    QString board, figure;
    Samples measured;
    std::optional<Samples> baseline;
    QString target, verdict;
};

// Keeps about three significant digits: 123.4 gives 123, 12.34 gives 12.3 and 1.234 gives 1.23.
inline QString Ms(double v)
{
    return v >= 100  ? QString::number(v, 'f', 0)
           : v >= 10 ? QString::number(v, 'f', 1)
                     : QString::number(v, 'f', 2);
}

inline void PrintRow(const Row& r)
{
    const QString spread = Ms(r.measured.Min()) + QStringLiteral("-") + Ms(r.measured.Max());
    QString base = QStringLiteral("-"), ratio = QStringLiteral("-");
    if (r.baseline) {
        base = Ms(r.baseline->Median()) + QStringLiteral(" (") + Ms(r.baseline->Min()) + QStringLiteral("-") +
               Ms(r.baseline->Max()) + QStringLiteral(")");
        ratio = QString::number(r.measured.Median() / r.baseline->Median(), 'f', 2);
    }
    const QString cpu = r.measured.cpuMs.empty() ? QStringLiteral("-") : Ms(r.measured.CpuMedian());
    QString cpuRatio = QStringLiteral("-");
    // Needs processor times on both sides, and a baseline above zero to divide by.
    if (r.baseline && !r.measured.cpuMs.empty() && r.baseline->CpuMedian() > 0)
        cpuRatio = QString::number(r.measured.CpuMedian() / r.baseline->CpuMedian(), 'f', 2);
    std::printf("| %-5s | %-32s | %8s | %15s | %22s | %5s | %7s | %5s | %-24s | %-4s |\n",
                qPrintable(r.board), qPrintable(r.figure), qPrintable(Ms(r.measured.Median())),
                qPrintable(spread), qPrintable(base), qPrintable(ratio), qPrintable(cpu),
                qPrintable(cpuRatio), qPrintable(r.target), qPrintable(r.verdict));
    // Shows each row as soon as it is measured, even when the output goes to a pipe.
    std::fflush(stdout);
}

inline QString Verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISS");
}

// Leaves cpuMs empty, so PrintRow puts dashes in the CPU columns.
inline Samples Single(double value)
{
    Samples s;
    s.ms.push_back(value);
    return s;
}

