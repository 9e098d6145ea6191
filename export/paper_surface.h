// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's drawing passed on to another surface in the colours of paper: the outline
// and every item in its normal colour drawn dark, marks kept in their own colours. The
// target itself draws on white with dark labels (PaperLook).
#include "board/board_model.h"
#include "display/surface.h"

class PaperSurface : public Surface
{
public:
    // The model's normal colours (PinColour, PartColour) are the ones drawn dark.
    PaperSurface(Surface& target, const BoardModel& model);

    float Width() const override { return target_.Width(); }
    float Height() const override { return target_.Height(); }
    float TwipsPerPixel() const override { return target_.TwipsPerPixel(); }
    void ClearDrawing() override { target_.ClearDrawing(); }
    void SetBackdrop(const QImage* image) override { target_.SetBackdrop(image); }
    QImage CaptureImage() override { return target_.CaptureImage(); }
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override { target_.DrawText(text); }
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override
    {
        target_.PaintImage(image, x, y, w, h, sx, sy, sw, sh);
    }
    void PaintImage(const QImage& image, float x, float y) override { target_.PaintImage(image, x, y); }
    void SetPersistentDrawing(bool on) override { target_.SetPersistentDrawing(on); }
    void BeginLayer(const QString& name) override;
    // The paper's ink of the colour, faded towards the white page.
    QRgb Faded(QRgb colour) const override;

private:
    QRgb Ink(QRgb colour) const;

    Surface& target_;
    QRgb normalPin_, normalPart_;
    bool outline_ = false;
};
