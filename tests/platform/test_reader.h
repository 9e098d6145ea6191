// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader helper's test build (quillon-jet-reader-test, beside the installed one),
// told to do one act where it would start reading: a forbidden call, a loop, a flood...
#include "platform/reader_process.h"

inline ReaderLimits TestReader(const QString& act, ReaderLimits limits = {})
{
    limits.helperProgram = ReaderHelperPath() + QStringLiteral("-test");
    limits.helperOptions = {QStringLiteral("--test-act"), act};
    return limits;
}
