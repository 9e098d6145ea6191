// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A glyph's coverage kept row by row and written straight into a 32-bit picture, four
// pixels at a time. Qt blends every pixel of every glyph on its own, with a branch per
// pixel. The coverage is the one Qt draws for the glyph and is blended with Qt's
// arithmetic, so the pixels are the ones Qt's own text drawing leaves.
#include <QImage>
#include <QRawFont>
#include <QRgb>
#include <cstdint>
#include <span>
#include <vector>

struct GlyphMask {
    struct Row {
        int x = 0;      // of the first pixel covered, from the mask's left
        int length = 0; // past the last one covered, in whole blocks of four
        int at = 0;     // the first of its coverage values in covers
    };
    bool usable = false;   // drawn whole by Qt
    int left = 0, top = 0; // of the mask, from the pixel of the glyph's origin
    int width = 0;         // to the right end of the longest row
    std::vector<Row> rows;
    std::vector<uint8_t> covers;

    int Height() const { return int(rows.size()); }
};

// The coverage Qt draws for one glyph whose origin lies sixtyFourths / 64 of a pixel
// right of a pixel's left edge, on a whole row.
GlyphMask MakeGlyphMask(const QRawFont& font, quint32 glyph, int sixtyFourths);

struct PlacedMask {
    const GlyphMask* mask;
    int x, y; // the pixel of the glyph's origin
};

// The glyphs in an opaque colour on an RGB32 image, as Qt's source-over text drawing
// blends them one after another. They are written row by row across all of them, which
// leaves every pixel as glyph by glyph would. Pixels outside the image are left alone.
// bits is the image's first row.
void BlitGlyphMasks(uchar* bits, qsizetype bytesPerLine, int width, int height, std::span<const PlacedMask> glyphs,
                    QRgb colour);
