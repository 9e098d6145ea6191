// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/glyph_masks.h"
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Qt's multiplication of the four bytes of a pixel by a / 255, rounding as Qt does.
inline uint ByteMul(uint x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint(t) | uint(t >> 24);
}

// As Qt blends an opaque colour at a coverage over a pixel: the colour at the coverage,
// over what lies beneath. Full coverage leaves the colour, none the pixel.
inline uint Blend(uint pixel, uint colour, uint cover)
{
    const uint s = ByteMul(colour, cover);
    return s + ByteMul(pixel, qAlpha(~s));
}

#if defined(__SSE2__)
// Each 16-bit lane of x times the lane of a, over 255, rounded as ByteMul rounds.
inline __m128i MulDiv255(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Four pixels at four coverages, each channel as Blend does it. The colour's alpha is
// 255, so the colour at a coverage has that coverage as its alpha.
inline void Blend4(QRgb* pixels, __m128i colour16, const uint8_t* cover)
{
    uint32_t four;
    std::memcpy(&four, cover, 4);
    if (four == 0)
        return;
    if (four == 0xffffffffu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(colour16, colour16));
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    // Each coverage repeated over its pixel's four channels, in 16-bit lanes.
    __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero); // a0 a1 a2 a3 in lanes 0..3
    a = _mm_unpacklo_epi16(a, a);                                       // a0 a0 a1 a1 a2 a2 a3 a3
    const __m128i aLow = _mm_unpacklo_epi32(a, a);                      // a0 x4, a1 x4
    const __m128i aHigh = _mm_unpackhi_epi32(a, a);                     // a2 x4, a3 x4
    const __m128i full = _mm_set1_epi16(255);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i dLow = _mm_unpacklo_epi8(d, zero), dHigh = _mm_unpackhi_epi8(d, zero);
    const __m128i low = _mm_add_epi16(MulDiv255(colour16, aLow), MulDiv255(dLow, _mm_sub_epi16(full, aLow)));
    const __m128i high = _mm_add_epi16(MulDiv255(colour16, aHigh), MulDiv255(dHigh, _mm_sub_epi16(full, aHigh)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
}
#endif

void BlitRow(QRgb* line, int width, const GlyphMask& mask, int row, int left, uint colour)
{
    const GlyphMask::Row& r = mask.rows[size_t(row)];
    const int start = left + r.x;
    int px = std::max(start, 0);
    const int to = std::min(start + r.length, width);
    const uint8_t* cover = mask.covers.data() + r.at + (px - start);
#if defined(__SSE2__)
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), _mm_setzero_si128());
    for (; px + 4 <= to; px += 4, cover += 4)
        Blend4(line + px, colour16, cover);
#endif
    for (; px < to; ++px, ++cover)
        line[px] = Blend(line[px], colour, *cover);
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
    const auto isCovered = [](QRgb p) { return qAlpha(p) != 0; };
    const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(scratch.constScanLine(y)); };
    const int width = scratch.width();
    int first = scratch.height(), last = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        if (std::any_of(row(y), row(y) + width, isCovered)) {
            first = std::min(first, y);
            last = y;
        }
    }
    mask.usable = true;
    if (last < 0)
        return mask; // a space
    bool cut = first == 0 || last == scratch.height() - 1;
    for (int y = first; y <= last && !cut; ++y)
        cut = isCovered(row(y)[0]) || isCovered(row(y)[width - 1]);
    if (cut) {
        mask.usable = false;
        return mask;
    }
    mask.left = -originX;
    mask.top = first - baseline;
    for (int y = first; y <= last; ++y) {
        const QRgb* line = row(y);
        GlyphMask::Row r;
        r.at = int(mask.covers.size());
        const QRgb* from = std::find_if(line, line + width, isCovered);
        if (from != line + width) {
            const QRgb* to =
                std::find_if(std::make_reverse_iterator(line + width), std::make_reverse_iterator(from), isCovered)
                    .base();
            r.x = int(from - line);
            // Padded with nothing covered to whole blocks of four, which leave those
            // pixels as they were.
            r.length = (int(to - from) + 3) / 4 * 4;
            for (const QRgb* p = from; p < to; ++p)
                mask.covers.push_back(uint8_t(qAlpha(*p)));
            mask.covers.resize(size_t(r.at + r.length), 0);
            mask.width = std::max(mask.width, r.x + r.length);
        }
        mask.rows.push_back(r);
    }
    return mask;
}

void BlitGlyphMasks(uchar* bits, qsizetype bytesPerLine, int width, int height, std::span<const PlacedMask> glyphs,
                    QRgb colour)
{
    int top = height, bottom = 0;
    for (const PlacedMask& g : glyphs) {
        top = std::min(top, g.y + g.mask->top);
        bottom = std::max(bottom, g.y + g.mask->top + g.mask->Height());
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    for (int y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bytesPerLine);
        for (const PlacedMask& g : glyphs) {
            const int row = y - (g.y + g.mask->top);
            if (row >= 0 && row < g.mask->Height())
                BlitRow(line, width, *g.mask, row, g.x + g.mask->left, colour);
        }
    }
}
