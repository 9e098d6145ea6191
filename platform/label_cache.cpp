// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/label_cache.h"
#include <QFontMetrics>

namespace {
// Past this many names (a net of a whole board's pins) the cache starts afresh, so it
// stays within a few megabytes.
constexpr qsizetype MostLabelsKept = 100000;
} // namespace

void LabelCache::Reset(const QFont& font)
{
    // A font of its own rather than a copy sharing the original's data: the font keeps
    // the engine of the thread that last used it, and each cache serves another thread.
    font_.fromString(font.toString());
    font_.setPixelSize(font.pixelSize());
    ascent_ = QFontMetrics(font_).ascent();
    seen_.clear();
    texts_.clear();
}

void LabelCache::Draw(QPainter& painter, QPoint topLeft, const QString& text)
{
    painter.setFont(font_);
    auto kept = texts_.constFind(text);
    if (kept == texts_.cend()) {
        if (seen_.size() >= MostLabelsKept)
            seen_.clear();
        if (!seen_.contains(text)) {
            seen_.insert(text);
            painter.drawText(QPoint(topLeft.x(), topLeft.y() + ascent_), text);
            return;
        }
        if (texts_.size() >= MostLabelsKept)
            texts_.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font_);
        kept = texts_.insert(text, laidOut);
    }
    painter.drawStaticText(topLeft, *kept);
}
