// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of an image surface: lines, boxes, circles, names and images written into
// the rows top up to bottom of an image, and nowhere else. Drawing in one piece is
// drawing one band of the whole height; a redraw on several threads gives each thread a
// band of its own. Lines, boxes and circles are walked pixel by pixel as on the whole
// picture, images and names written from glyph runs are placed as on it, so they come out
// in a band exactly as in the whole picture. Not so what Qt fills or strokes cut to the
// band's rows: a name in a font larger than Qt rasterises glyphs for (64 pixels, or
// QT_MAX_CACHED_GLYPH_SIZE), and a circle too large or too far out to walk (never a
// marker of the board: see PixelWriter::Circle). A few of their edge pixels in the first
// rows of a band may come out otherwise: a name's by a few levels of shading.
// Only the drawing calls belong here: clearing, backdrops and persistence stay with the
// surface that made the band.
#include "display/surface.h"
#include "platform/label_cache.h"
#include "platform/pixel_writer.h"
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <optional>

struct BandLook {
    float widthTwips, heightTwips, twipsPerPixel;
    double devicePerTwip;
    QRgb fore;
    int fontHeight; // device pixels
};

class BandSurface final : public Surface
{
public:
    // pixels: the whole image's, taken for writing by the caller; image: the whole image,
    // whose rows top up to bottom are the band; labels: the band's own, used by no other
    // thread while the band is drawn.
    BandSurface(const QImage& image, const PixelWriter& pixels, int top, int bottom, const BandLook& look,
                LabelCache& labels);
    ~BandSurface() override;
    BandSurface(const BandSurface&) = delete;
    BandSurface& operator=(const BandSurface&) = delete;

    float Width() const override { return look_.widthTwips; }
    float Height() const override { return look_.heightTwips; }
    float TwipsPerPixel() const override { return look_.twipsPerPixel; }
    void ClearDrawing() override;
    void SetBackdrop(const QImage*) override {}
    QImage CaptureImage() override { return rows_.copy(); }
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override;
    void PaintImage(const QImage& image, float x, float y) override;
    void SetPersistentDrawing(bool) override {}
    Rows RowsDrawn() const override;

    // The band's rows in one colour, as the surface's clear would leave them.
    void Fill(QRgb colour) { FillRows(rows_, 0, rows_.height(), colour); }
    // The current point, for the surface that keeps it between one band and the next.
    QPointF CurrentPoint() const { return {currentX_, currentY_}; }
    void MoveTo(QPointF point);

private:
    QPainter& Painter();

    QImage rows_; // the band's rows, sharing the whole image's pixels
    PixelWriter pixels_;
    int top_, bottom_;
    BandLook look_;
    LabelCache& labels_;
    // After the rows it writes into, so it ends before they go.
    std::optional<QPainter> painter_;
    float currentX_ = 0, currentY_ = 0;
};
