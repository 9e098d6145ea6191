// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels laid out once and kept from one redraw to the next: after a find, every pan and
// zoom draws the same names again, and laying a name out costs more than drawing it.
#include <QFont>
#include <QHash>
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
    QHash<QString, QStaticText> texts_;
};
