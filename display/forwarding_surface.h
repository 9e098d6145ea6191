// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A surface that passes every operation on to another: a wrapper that changes a few of
// them (the paper's colours) derives from it and overrides only those, so none it leaves
// alone is answered by Surface's defaults instead of the surface it wraps.
#include "display/surface.h"

class ForwardingSurface : public Surface
{
public:
    explicit ForwardingSurface(Surface& target) : target_(target) {}

    float Width() const override { return target_.Width(); }
    float Height() const override { return target_.Height(); }
    float TwipsPerPixel() const override { return target_.TwipsPerPixel(); }
    void ClearDrawing() override { target_.ClearDrawing(); }
    void SetBackdrop(const QImage* image) override { target_.SetBackdrop(image); }
    QImage CaptureImage() override { return target_.CaptureImage(); }
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override
    {
        target_.DrawLine(x1, y1, x2, y2, colour);
    }
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override
    {
        target_.DrawBox(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, QRgb colour) override
    {
        target_.DrawCircle(x, y, radius, colour);
    }
    void DrawText(const QString& text) override { target_.DrawText(text); }
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override
    {
        target_.PaintImage(image, x, y, w, h, sx, sy, sw, sh);
    }
    void PaintImage(const QImage& image, float x, float y) override { target_.PaintImage(image, x, y); }
    void SetPersistentDrawing(bool on) override { target_.SetPersistentDrawing(on); }
    void BeginLayer(const QString& name) override { target_.BeginLayer(name); }
    // In one piece, through this wrapper: the target's own bands would not pass through
    // it. For bands, wrap each of the target's instead, as the export does.
    void DrawInBands(ThreadPool&, const std::function<void(Surface&)>& draw) override { draw(*this); }
    Rows RowsDrawn() const override { return target_.RowsDrawn(); }
    QRgb Faded(QRgb colour) const override { return target_.Faded(colour); }

private:
    Surface& target_;
};
