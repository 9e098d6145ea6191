// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter of a list: what the user typed in its filter field. Case-insensitive; plain
// text matches anywhere in a cell's text, a text with * (any run) or ? (any one
// character) must match the whole of it.
#include <QRegularExpression>
#include <QString>

class ListFilter
{
public:
    ListFilter() = default;
    explicit ListFilter(const QString& typed);

    bool IsEmpty() const { return typed_.isEmpty(); }
    bool Matches(const QString& text) const;

private:
    QString typed_;
    bool wildcards_ = false;
    QRegularExpression pattern_;
};
