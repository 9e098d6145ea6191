// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels laid out once and kept from one redraw to the next: after a find, every pan and
// zoom draws the same names again, and laying a name out costs more than drawing it. A
// name is kept from its second drawing on, so a picture drawn once (an export) pays
// nothing for keeping.
#include <QFont>
#include <QHash>
#include <QSet>
#include <QPainter>
#include <QStaticText>
#include <QString>

class LabelCache
{
public:
    // Forgets every label: they were laid out in another font.
    void Reset(const QFont& font);
    // The text as plain text, its top-left corner at the point, in the cache's font.
    void Draw(QPainter& painter, QPoint topLeft, const QString& text);

private:
    QFont font_;
    int ascent_ = 0;
    QSet<QString> seen_;                // drawn once
    QHash<QString, QStaticText> texts_; // laid out and kept
};
