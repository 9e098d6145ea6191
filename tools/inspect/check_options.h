// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of quillon-inspect --check: the board unit, the limits and probe sizes given
// on the command line, every length in the unit.
#include "fixture_check/fixture_check.h"
#include <QString>
#include <QStringList>
#include <optional>

struct CheckOptions {
    std::optional<BoardUnit> unit;
    std::optional<double> edge, touch, defaultProbe;
    QHash<QString, double> probeSizes;
    std::optional<size_t> maxFindings;
    bool any = false; // whether any of them was given
};

// Takes the option at args[i] (and its value, moving i past it) when it is one of the
// check's, and returns true; a bad value leaves its message in `error`.
bool TakeCheckOption(const QStringList& args, qsizetype& i, CheckOptions& options, QString& error);

// The settings for a board: the defaults in the unit, with what the options gave.
CheckSettings SettingsFor(const CheckBoard& board, const CheckOptions& options);
