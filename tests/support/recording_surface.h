// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface that records every call with its arguments, for tests that check what was
// asked of a surface rather than the pixels. Captured images are tagged with the number
// of the capture, so a test can tell which one was painted back.
#include "display/surface.h"
#include <QStringList>
#include <vector>

class RecordingSurface : public Surface {
public:
    struct Call {
        QString op;                  // "ClearDrawing", "SetBackdrop", "DrawLine", ...
        std::vector<double> args;    // coordinates in the order of the call
        std::optional<QRgb> colour;  // DrawLine, DrawBox, DrawCircle
        QString text;                // DrawText
        QImage image;                // SetBackdrop (null for none), PaintImage
    };

    RecordingSurface(float width = 8895, float height = 6135) : width_(width), height_(height) {}

    std::vector<Call> calls;
    int captures = 0;

    void Resize(float width, float height)
    {
        width_ = width;
        height_ = height;
    }
    std::vector<Call> Calls(const QString& op) const
    {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.op == op)
                found.push_back(c);
        return found;
    }
    QStringList Ops() const
    {
        QStringList ops;
        for (const Call& c : calls)
            ops << c.op;
        return ops;
    }

    float Width() const override { return width_; }
    float Height() const override { return height_; }
    void ClearDrawing() override { calls.push_back({QStringLiteral("ClearDrawing"), {}, {}, {}, {}}); }
    void SetBackdrop(const QImage* image) override
    {
        calls.push_back({QStringLiteral("SetBackdrop"), {}, {}, {}, image ? *image : QImage()});
    }
    QImage CaptureImage() override
    {
        ++captures;
        calls.push_back({QStringLiteral("CaptureImage"), {double(captures)}, {}, {}, {}});
        QImage tag(1, 1, QImage::Format_RGB32);
        tag.fill(QColor::fromRgb(QRgb(captures)));
        return tag;
    }
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override
    {
        calls.push_back({QStringLiteral("DrawLine"), {x1, y1, x2, y2}, colour, {}, {}});
    }
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour) override
    {
        calls.push_back({QStringLiteral("DrawBox"), {x1, y1, x2, y2}, colour, {}, {}});
    }
    void DrawCircle(float x, float y, float radius, QRgb colour) override
    {
        calls.push_back({QStringLiteral("DrawCircle"), {x, y, radius}, colour, {}, {}});
    }
    void DrawText(const QString& text) override { calls.push_back({QStringLiteral("DrawText"), {}, {}, text, {}}); }
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override
    {
        calls.push_back({QStringLiteral("PaintImage"), {x, y, w, h, sx, sy, sw, sh}, {}, {}, image});
    }
    void PaintImage(const QImage& image, float x, float y) override
    {
        calls.push_back({QStringLiteral("PaintImage"), {x, y}, {}, {}, image});
    }
    void SetPersistentDrawing(bool on) override
    {
        calls.push_back({QStringLiteral("SetPersistentDrawing"), {on ? 1.0 : 0.0}, {}, {}, {}});
    }

private:
    float width_, height_;
};
