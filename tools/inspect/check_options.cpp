// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/check_options.h"

#include <QLocale>
#include <cmath>

namespace {

// A length of 0 or more; none, with the reason in `error`, for anything else.
std::optional<double> Length(const QString& option, const QString& text, QString& error)
{
    bool ok = false;
    // The C locale keeps the point as the decimal sign, whatever the user's own settings are.
    const double value = QLocale::c().toDouble(text, &ok);
    // The conversion also accepts "inf" and "nan", so finiteness is checked apart from `ok`.
    if (ok && std::isfinite(value) && value >= 0)
        return value;
    error = QStringLiteral("%1 takes a length of 0 or more in the board unit, not \"%2\".").arg(option, text);
    return std::nullopt;
}

} // namespace

// True means only that the option was recognised, so a caller has to look at `error` as well. On
// return `i` stands on the value, not after it: with the option at 3 it ends at 4. When the value
// is missing, `i` stays on the option.
bool TakeCheckOption(const QStringList& args, qsizetype& i, CheckOptions& options, QString& error)
{
    const QString& option = args[i];
    const bool ours = option == QLatin1String("--unit") || option == QLatin1String("--edge") ||
                      option == QLatin1String("--touch") || option == QLatin1String("--default-probe") ||
                      option == QLatin1String("--probe") || option == QLatin1String("--max-findings");
    if (!ours)
        return false;
    options.any = true;
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value.").arg(option);
        return true;
    }
    const QString& value = args[++i];
    if (option == QLatin1String("--unit")) {
        // An unknown name leaves the unit empty, even if an earlier --unit had set it.
        options.unit = UnitNamed(value);
        if (!options.unit)
            error = QStringLiteral("--unit takes inch, mil or mm, not \"%1\".").arg(value);
    } else if (option == QLatin1String("--max-findings")) {
        bool ok = false;
        const qulonglong cap = value.toULongLong(&ok);
        if (ok && cap > 0)
            options.maxFindings = size_t(cap);
        else
            error = QStringLiteral("--max-findings takes a whole number of 1 or more, not \"%1\".").arg(value);
    } else if (option == QLatin1String("--probe")) {
        // The last "=" parts the two, so a type may hold one.
        const qsizetype at = value.lastIndexOf(QLatin1Char('='));
        // "A=B=0.05" gives the type "A=B" the size 0.05. A type given twice keeps its last size.
        if (at < 0)
            error = QStringLiteral("--probe takes TYPE=SIZE, not \"%1\".").arg(value);
        else if (const std::optional<double> size = Length(option, value.mid(at + 1), error))
            options.probeSizes.insert(value.left(at), *size);
    } else {
        std::optional<double>& limit = option == QLatin1String("--edge")    ? options.edge
                                       : option == QLatin1String("--touch") ? options.touch
                                                                            : options.defaultProbe;
        // A bad length empties the limit as well as setting `error`.
        limit = Length(option, value, error);
    }
    return true;
}

CheckSettings SettingsFor(const CheckBoard& board, const CheckOptions& options)
{
    // The unit goes in first because the default lengths depend on it; given limits then replace
    // them one by one.
    CheckSettings settings = DefaultCheckSettings(board, options.unit);
    settings.edge = options.edge.value_or(settings.edge);
    settings.touch = options.touch.value_or(settings.touch);
    settings.defaultProbe = options.defaultProbe.value_or(settings.defaultProbe);
    settings.probeSizes = options.probeSizes;
    settings.maxFindings = options.maxFindings.value_or(settings.maxFindings);
    return settings;
}
