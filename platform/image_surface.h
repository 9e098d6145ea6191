// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface kept in a QImage: the canvas and the navigator. The image holds device
// pixels, so text is drawn at full resolution on high-DPI screens; the widget shows
// Present()'s picture and repaints on the change callback.
//
// Lines, boxes and circles are one device pixel wide and written straight into the
// image's pixels (PixelWriter). Text and images go through one QPainter that stays open
// from the first use after a read of the image until the next read, so a redraw opens at
// most one. Reading the image settles what waits (a clear, the painter), so the readers
// are not const.
#include "display/surface.h"
#include "platform/band_workers.h"
#include "platform/label_cache.h"
#include "platform/pixel_writer.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    // Bands on all cores, for the persistent image when it is tall enough to share.
    void DrawInBands(const std::function<void(Surface&)>& draw) override;
    // How many bands DrawInBands draws at most: 0, as at start, takes QUILLON_THREADS from
    // the environment when it is set, else the processor's cores; 1 draws in one piece.
    void SetThreads(int threads) { threads_ = threads; }

private:
    double DevicePerTwip() const { return dpr_ * dpi_ / 1440.0; }
    // Where drawing goes: the persistent image, or the screen-only overlay.
    QImage& Target();
    QPainter& Painter();
    void EndPainter();
    void ApplyPendingClear();
    // Lets go of what writes into the persistent image, before it is handed out or replaced.
    void Release();
    // The target's pixels for a line, box or circle, once what waits is applied.
    PixelWriter& Pixels(QRgb colour);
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
    double currentX_ = 0, currentY_ = 0; // twips

    QImage image_;   // persistent, device pixels
    QImage overlay_; // screen-only drawing; null when there is none
    std::optional<QPainter> painter_;
    QImage* painterTarget_ = nullptr;
    PixelWriter pixels_; // the target's pixels, kept from one item to the next
    int threads_ = 0;
    std::unique_ptr<BandWorkers> workers_;
    // One for each band, used by its thread alone; the first also when drawn in one piece.
    std::vector<LabelCache> labels_{1};
    bool notified_ = false;
    bool clearPending_ = false; // the persistent image awaits its fill
    std::function<void()> onChange_;
};
