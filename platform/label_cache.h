// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names drawn on the canvas, laid out once and kept from one redraw to the next: after a
// find, every pan and zoom draws the same names again, and laying a name out costs more
// than drawing it. Where Qt's own drawing into the picture is proved to leave the same
// pixels, a name's glyphs are written from kept coverage runs instead, several times
// faster on the many names of a big net.
#include "platform/glyph_masks.h"
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QString>
#include <unordered_map>
#include <vector>

class LabelCache
{
public:
    // Forgets every label: they were laid out in another font. The glyph runs are
    // proved against Qt's drawing anew, or taken from a cache already reset to the font.
    void Reset(const QFont& font, const LabelCache* proved = nullptr);
    // The text as plain text, its top-left corner at the point, in the cache's font.
    // Returns whether it was written from coverage runs rather than drawn by Qt.
    bool Draw(QPainter& painter, QPoint topLeft, const QString& text);
    // Whether names are written from coverage runs where the painter allows it.
    bool WritesGlyphs() const { return writesGlyphs_; }

private:
    struct PlacedGlyph {
        int mask;
        int x, y; // of the glyph's origin pixel, from the label's origin on its baseline
    };
    struct Label {
        bool byGlyphs = false;
        std::vector<PlacedGlyph> glyphs;
    };
    const Label& LayOut(const QString& text);
    int MaskFor(const QRawFont& font, quint32 glyph, int sixtyFourths);
    bool DrawGlyphs(QPainter& painter, QPoint topLeft, const QString& text);
    void DrawByQt(QPainter& painter, QPoint topLeft, const QString& text);
    bool ProveGlyphs();

    QFont font_;
    int ascent_ = 0;
    bool writesGlyphs_ = false;
    QString family_, style_; // of the font the glyphs are taken from
    double pixelSize_ = 0;
    QHash<QString, Label> labels_;
    std::unordered_map<quint64, int> maskIndex_;
    std::vector<GlyphMask> masks_;
    std::vector<PlacedMask> placed_; // the glyphs of the name being drawn
};
