// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface kept in a QImage: the canvas and the navigator. The image holds device
// pixels, so text is drawn at full resolution on high-DPI screens; the widget shows
// Present()'s picture and repaints on the change callback.
//
// Every drawing call is drawn by a BandSurface: lines, boxes and circles one device pixel
// wide written straight into the image's pixels, names and images through a QPainter,
// which a band opens at its first name, image or circle too large to walk. Calls made on
// the surface itself go to one band of the whole height, kept from one call to the next
// until the image is read or cleared, or the colour, font or size changes: one painter
// for all the drawing in between. DrawInBands gives each thread of the pool a band of the
// rows, and a big picture's band is drawn a slice of rows at a time, each slice a band of
// its own: a redraw opens at most one painter per slice. Reading the image settles what
// waits (a clear, the painter), so the readers are not const.
#include "display/surface.h"
#include "platform/band_surface.h"
#include "platform/label_cache.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <deque>
#include <functional>
#include <optional>

class ImageSurface : public Surface
{
public:
    // dpi: logical dots per inch (96 gives 15 twips per pixel); dpr: device pixels per
    // logical pixel.
    explicit ImageSurface(int widthPx = 1, int heightPx = 1, double dpi = 96, double dpr = 1);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Size in logical pixels; what was drawn stays at the top-left corner.
    void SetPixelSize(int widthPx, int heightPx);
    void SetSizeTwips(float width, float height);
    void SetDpi(double dpi);
    void SetDevicePixelRatio(double dpr);
    int PixelWidth() const { return widthPx_; }
    int PixelHeight() const { return heightPx_; }
    double DevicePixelRatio() const { return dpr_; }

    void SetBackgroundColour(QRgb colour);
    void SetForeColour(QRgb colour);
    void SetFont(const QFont& font); // point size at the surface's dpi
    QRgb BackgroundColour() const { return background_; }
    QRgb ForeColour() const { return fore_; }

    // Called once after the first change since the picture was last read.
    void SetChangeCallback(std::function<void()> callback) { onChange_ = std::move(callback); }

    // The persistent image in device pixels, all drawing flushed into it. A copy of it
    // stays as it is whatever is drawn afterwards.
    const QImage& Image();
    // What the screen shows: the persistent image with the screen-only drawing over it.
    QImage Shown();
    // Paints what the screen shows into the logical rectangle at (0, 0).
    void Present(QPainter& painter);

    float Width() const override;
    float Height() const override;
    float TwipsPerPixel() const override;
    void ClearDrawing() override;
    void SetBackdrop(const QImage* image) override;
    QImage CaptureImage() override;
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override;
    void PaintImage(const QImage& image, float x, float y) override;
    void SetPersistentDrawing(bool on) override;
    // The persistent image in as many bands as the pool has threads, each at least 64 rows
    // high; screen-only drawing in one piece. When draw throws, the picture is the one
    // before the call, and the exception is thrown on.
    void DrawInBands(ThreadPool& threads, const std::function<void(Surface&)>& draw) override;

private:
    double DevicePerTwip() const { return dpr_ * dpi_ / 1440.0; }
    BandLook Look() const;
    // Where drawing goes: the persistent image, or the screen-only overlay.
    QImage& Target();
    // The band of the target's whole height that the drawing calls go to, once what
    // waits is applied.
    BandSurface& Whole();
    // Ends that band, keeping its current point: before the image is read or replaced,
    // and when the look it was made with changes.
    void EndWhole();
    void ApplyPendingClear();
    // Lets go of what writes into the persistent image, before it is handed out or replaced.
    void Release();
    void Changed();
    void Rebuild();
    void ApplyFont();

    int widthPx_, heightPx_;
    double dpi_, dpr_;
    QRgb background_ = qRgb(0, 0, 0);
    QRgb fore_ = qRgb(255, 255, 0);
    QFont font_;
    QFont deviceFont_;
    int fontHeight_ = 0;
    QImage backdrop_;
    bool persistent_ = true;
    float currentX_ = 0, currentY_ = 0; // twips, while no band of the whole height is open

    QImage image_;   // persistent, device pixels
    QImage overlay_; // screen-only drawing; null when there is none
    // The labels each band has laid out, one cache a band, used by its thread alone; the
    // first also serves drawing in one piece. A deque, so adding caches for more bands
    // moves none that a band holds.
    std::deque<LabelCache> labels_{1};
    // After what it draws into and with, so it ends before they go.
    std::optional<BandSurface> whole_;
    const QImage* wholeTarget_ = nullptr;
    bool notified_ = false;
    bool clearPending_ = false; // the persistent image awaits its fill
    bool blank_ = true;         // nothing drawn yet, so no picture to keep
    std::function<void()> onChange_;
};
