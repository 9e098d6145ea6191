// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface drawn as one PDF page of the canvas's size: vectors with lines one canvas
// pixel wide, labels as text a reader can select and search. Painter units are twips.
// Shapes wholly off the page are left out, as the canvas's edge cuts them away.
#include "display/surface.h"
#include "export/picture_look.h"
#include <QPainter>
#include <QPdfWriter>

class QIODevice;

class PdfSurface : public Surface
{
public:
    PdfSurface(QIODevice& device, float width, float height, float twipsPerPixel, const PictureLook& look);

    // Ends the page and the document; false when the painter could not write it.
    bool Finish();

    float Width() const override { return width_; }
    float Height() const override { return height_; }
    float TwipsPerPixel() const override { return twipsPerPixel_; }
    void ClearDrawing() override;
    // A page has neither backdrop nor screen-only drawing, nor an image to hand back.
    void SetBackdrop(const QImage*) override {}
    QImage CaptureImage() override { return {}; }
    void PaintImage(const QImage&, float, float, float, float, float, float, float, float) override {}
    void PaintImage(const QImage&, float, float) override {}
    void SetPersistentDrawing(bool) override {}
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;

private:
    void UsePen(QRgb colour);
    bool Off(double x1, double y1, double x2, double y2) const;

    QPdfWriter writer_;
    QPainter painter_;
    float width_, height_, twipsPerPixel_;
    PictureLook look_;
    QFont font_;
    float ascent_ = 0; // twips from a label's top to its baseline
    std::optional<QRgb> pen_;
    float currentX_ = 0, currentY_ = 0;
};
