// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect --check: the fixture check for people, as JSON and as CSV.
#include "fixture_check/fixture_check.h"
#include <QByteArray>

struct CheckRun {
    const CheckBoard& board;
    const CheckSettings& settings;
    const CheckResult& result;
};

QByteArray CheckSummary(const CheckRun& run);
QByteArray CheckJson(const CheckRun& run);
QByteArray CheckCsv(const CheckRun& run);
