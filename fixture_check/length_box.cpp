// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/length_box.h"

QString LengthBox::textFromValue(double value) const
{
    // The trailing zeros of the decimals, and the point when nothing is left after it.
    QString text = locale().toString(value, 'f', decimals());
    const QString point = locale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}
