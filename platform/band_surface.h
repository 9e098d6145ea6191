// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One horizontal band of an image surface's picture, drawn on a core of its own while the
// other bands are drawn on the others. Every item is walked as on the whole picture and
// only the band's rows are written, so the bands together are pixel for pixel the picture
// drawn in one piece. Only the drawing calls belong in a band: clearing, backdrops and
// persistence stay with the surface that made it.
#include "display/surface.h"
#include "platform/label_cache.h"
#include "platform/pixel_writer.h"
#include <QImage>
#include <QPainter>
#include <optional>

struct BandLook {
    float widthTwips, heightTwips, twipsPerPixel;
    double devicePerTwip;
    QRgb fore;
    int fontHeight; // device pixels
};

class BandSurface : public Surface
{
public:
    // pixels: the whole image's, taken for writing by the caller; image: the whole image,
    // whose rows top up to bottom are the band; labels: the band's own, used by no other
    // thread.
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
    // The band's rows in one colour, as the surface's clear would leave them.
    void Fill(QRgb colour) { FillRows(rows_, 0, rows_.height(), colour); }
    Rows RowsDrawn() const override;

private:
    QPainter& Painter();

    QImage rows_; // the band's rows, sharing the whole image's pixels
    PixelWriter pixels_;
    int top_, bottom_;
    BandLook look_;
    LabelCache& labels_;
    std::optional<QPainter> painter_;
    float currentX_ = 0, currentY_ = 0;
};
