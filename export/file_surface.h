// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SVG and PDF surfaces share: a picture of a fixed size written to a file, which
// has neither backdrop nor screen-only drawing, nor an image to hand back or paint.
#include "display/surface.h"

class FileSurface : public Surface
{
public:
    FileSurface(float width, float height, float twipsPerPixel)
        : width_(width), height_(height), twipsPerPixel_(twipsPerPixel)
    {
    }

    float Width() const override { return width_; }
    float Height() const override { return height_; }
    float TwipsPerPixel() const override { return twipsPerPixel_; }
    void SetBackdrop(const QImage*) override {}
    QImage CaptureImage() override { return {}; }
    void PaintImage(const QImage&, float, float, float, float, float, float, float, float) override {}
    void PaintImage(const QImage&, float, float) override {}
    void SetPersistentDrawing(bool) override {}

protected:
    const float width_, height_, twipsPerPixel_;
};
