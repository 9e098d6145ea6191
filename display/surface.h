// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawing surface: the canvas, the navigator. Coordinates, sizes and radii are twips
// (1/1440 inch) from the top-left corner, passed as 32-bit floats. The surface keeps a
// persistent image that its widget repaints by itself, never from the model.
#include <QImage>
#include <QRgb>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

class ThreadPool;

class Surface {
public:
    virtual ~Surface() = default;

    // Outer size in twips, read afresh whenever used.
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // Twips per logical pixel: the size at which images are painted at their natural size.
    virtual float TwipsPerPixel() const { return 15.0f; }

    // Erases the drawing: the backdrop shows, or the background; the current point
    // becomes (0, 0). While persistent drawing is off it erases only what was drawn
    // since, and the persistent image shows again unchanged.
    virtual void ClearDrawing() = 0;
    // The image ClearDrawing leaves in view (nullptr: none); takes effect at once.
    virtual void SetBackdrop(const QImage* image) = 0;
    // An independent copy of the persistent image.
    virtual QImage CaptureImage() = 0;
    // A solid line one pixel wide; the current point becomes (x2, y2).
    virtual void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) = 0;
    // An unfilled rectangle, in the fore colour when no colour is given; the current
    // point becomes (x2, y2).
    virtual void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) = 0;
    // A circle outline; the current point becomes (x, y).
    virtual void DrawCircle(float x, float y, float radius, QRgb colour) = 0;
    // Text in the fore colour and font, its top-left corner at the current point.
    virtual void DrawText(const QString& text) = 0;
    // Paints the source rectangle of the image into (x, y, w, h); a negative source
    // width takes the columns from right to left (the mirror image).
    virtual void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                            float sh) = 0;
    // Paints the whole image at its natural size.
    virtual void PaintImage(const QImage& image, float x, float y) = 0;
    // Off: drawing goes to the screen only, lost at the next ClearDrawing or repaint.
    virtual void SetPersistentDrawing(bool on) = 0;
    // The drawing that follows belongs to the named layer of the board ("outline", "pins",
    // "parts", "nails"). A surface that keeps layers apart, such as a vector file, groups
    // by it; the screen has no use for it.
    virtual void BeginLayer(const QString& name) { Q_UNUSED(name); }
    // Runs draw on this surface, or at once on horizontal bands of it, one per thread of
    // the pool, that together make the same picture. A band takes drawing calls only
    // (lines, boxes, circles, text, images), and draw must change nothing but the band it
    // is given. Bands may leave out different items, so the current point afterwards is
    // not known. What draw throws is thrown here once every band has ended.
    virtual void DrawInBands(ThreadPool& threads, const std::function<void(Surface&)>& draw)
    {
        Q_UNUSED(threads);
        draw(*this);
    }
    // The part of the height, in twips, where this surface writes: a band's rows with a
    // little to spare. An item without a name that lies wholly above or below it may be
    // left out, as it would leave no pixel.
    // A name whose point lies outside namesTop to namesBottom leaves no pixel either.
    struct Rows {
        float top, bottom;
        float namesTop = -std::numeric_limits<float>::infinity();
        float namesBottom = std::numeric_limits<float>::infinity();
    };
    virtual Rows RowsDrawn() const
    {
        return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }
    // A colour as the side not shown looks through the board: at 40 % of its brightness
    // on this dark canvas.
    virtual QRgb Faded(QRgb colour) const
    {
        return qRgb(qRed(colour) * 2 / 5, qGreen(colour) * 2 / 5, qBlue(colour) * 2 / 5);
    }
};
