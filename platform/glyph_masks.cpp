// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/glyph_masks.h"
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Qt's multiplication of the four bytes of a pixel by a / 255, rounding as Qt does.
inline uint ByteMul(uint x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint(t) | uint(t >> 24);
}

} // namespace

GlyphMask MakeGlyphMask(const QRawFont& font, quint32 glyph, int sixtyFourths)
{
    GlyphMask mask;
    // Room for a glyph reaching a font size beyond its origin on every side.
    const int size = int(std::ceil(font.pixelSize()));
    const int originX = size + 8, baseline = 2 * size + 8;
    QImage scratch(3 * size + 16, 3 * size + 16, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::white);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        p.drawGlyphRun(QPointF(originX + sixtyFourths / 64.0, baseline), run);
    }
    // White drawn on nothing leaves the coverage in every byte.
    int first = scratch.height(), last = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        if (std::any_of(row, row + scratch.width(), [](QRgb p) { return qAlpha(p) != 0; })) {
            first = std::min(first, y);
            last = y;
        }
    }
    if (last < 0) {
        mask.usable = true; // a space
        return mask;
    }
    const auto touches = [&](int y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        return qAlpha(row[0]) != 0 || qAlpha(row[scratch.width() - 1]) != 0;
    };
    bool cut = first == 0 || last == scratch.height() - 1;
    for (int y = first; y <= last && !cut; ++y)
        cut = touches(y);
    if (cut || scratch.width() > std::numeric_limits<int16_t>::max())
        return mask;
    mask.left = -originX;
    mask.top = first - baseline;
    for (int y = first; y <= last; ++y) {
        mask.rowRuns.push_back(int(mask.runs.size()));
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            const int a = qAlpha(row[x]);
            if (a == 0) {
                ++x;
                continue;
            }
            const bool full = a == 255;
            GlyphMask::Run run;
            run.x = int16_t(x);
            if (!full)
                run.cover = int32_t(mask.covers.size());
            for (; x < scratch.width() && qAlpha(row[x]) != 0 && (qAlpha(row[x]) == 255) == full; ++x) {
                if (!full)
                    mask.covers.push_back(uint8_t(qAlpha(row[x])));
            }
            run.length = int16_t(x - run.x);
            mask.runs.push_back(run);
        }
    }
    mask.rowRuns.push_back(int(mask.runs.size()));
    mask.usable = true;
    return mask;
}

void BlitGlyphMask(uchar* bits, qsizetype bytesPerLine, int width, int height, const GlyphMask& mask, int x,
                   int y, QRgb colour)
{
    const int left = x + mask.left, top = y + mask.top;
    const int firstRow = std::max(0, -top), endRow = std::min(mask.Height(), height - top);
    for (int r = firstRow; r < endRow; ++r) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + qsizetype(top + r) * bytesPerLine);
        for (int i = mask.rowRuns[size_t(r)]; i < mask.rowRuns[size_t(r) + 1]; ++i) {
            const GlyphMask::Run& run = mask.runs[size_t(i)];
            const int start = left + run.x;
            const int from = std::max(start, 0), to = std::min(start + run.length, width);
            if (from >= to)
                continue;
            if (run.cover < 0) {
                std::fill(line + from, line + to, colour);
                continue;
            }
            const uint8_t* cover = mask.covers.data() + run.cover + (from - start);
            for (int px = from; px < to; ++px) {
                // As Qt: the colour at the coverage, over what lies beneath.
                const uint s = ByteMul(colour, *cover++);
                line[px] = s + ByteMul(line[px], qAlpha(~s));
            }
        }
    }
}
