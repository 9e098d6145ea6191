// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A glyph's coverage kept as runs along its rows and written straight into a 32-bit
// picture. Qt blends every pixel of every glyph with a branch per pixel; a name on a big
// picture is mostly runs of full coverage, written here as plain fills. The coverage is
// the one Qt draws for the glyph and is blended with Qt's arithmetic, so the pixels are
// the ones Qt's own text drawing leaves.
#include <QImage>
#include <QRawFont>
#include <QRgb>
#include <cstdint>
#include <vector>

struct GlyphMask {
    struct Run {
        int16_t x = 0;        // from the mask's left
        int16_t length = 0;
        int32_t cover = -1;   // first coverage value in covers, or -1 for full coverage
    };
    bool usable = false;      // drawn whole by Qt and within a run's reach
    int left = 0, top = 0;    // of the mask, from the pixel of the glyph's origin
    std::vector<int> rowRuns; // runs of row r: rowRuns[r] up to rowRuns[r + 1]
    std::vector<Run> runs;
    std::vector<uint8_t> covers;

    int Height() const { return rowRuns.empty() ? 0 : int(rowRuns.size()) - 1; }
};

// The coverage Qt draws for one glyph whose origin lies sixtyFourths / 64 of a pixel
// right of a pixel's left edge, on a whole row.
GlyphMask MakeGlyphMask(const QRawFont& font, quint32 glyph, int sixtyFourths);

// The glyph in a premultiplied colour, its origin at the pixel (x, y) of a 32-bit image
// (RGB32 or ARGB32_Premultiplied), as Qt's source-over text drawing blends it. Pixels
// outside the image are left alone. bits is the image's first row.
void BlitGlyphMask(uchar* bits, qsizetype bytesPerLine, int width, int height, const GlyphMask& mask, int x,
                   int y, QRgb colour);
