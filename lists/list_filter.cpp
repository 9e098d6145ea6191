// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_filter.h"

#include <utility>

// Settles once, when the filter is built, whether texts are tested by a plain search or by a
// regular expression, so that a test per cell stays cheap.
ListFilter::ListFilter(const QString& typed) : typed_(typed)
{
    wildcards_ = typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?'));
    if (!wildcards_)
        return;
    // Only * and ? are special: brackets and everything else stand for themselves.
    QString pattern, literal;
    for (const QChar c : typed) {
        if (c != QLatin1Char('*') && c != QLatin1Char('?')) {
            literal += c;
            continue;
        }
        // The ordinary characters gathered so far are escaped as one piece and literal starts
        // afresh: C?.1 becomes C, a dot for any character, then an escaped dot and 1.
        pattern += QRegularExpression::escape(std::exchange(literal, QString()));
        pattern += c == QLatin1Char('*') ? QStringLiteral(".*") : QStringLiteral(".");
    }
    pattern += QRegularExpression::escape(literal);
    // Without the dot option, * and ? would not match a line break inside a text.
    pattern_ = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    pattern_.optimize();
}

bool ListFilter::Matches(const QString& text) const
{
    if (typed_.isEmpty())
        return true;
    if (!wildcards_)
        return text.contains(typed_, Qt::CaseInsensitive);
    return pattern_.match(text).hasMatch();
}
