// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A spin box for a length: written with the digits it needs ("0.1 inch", not
// "0.10000 inch"), read to as many decimals as the unit is worth.
#include <QDoubleSpinBox>

class LengthBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QString textFromValue(double value) const override;
};
