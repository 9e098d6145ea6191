#pragma once
// A Surface kept in a QImage: the canvas and the navigator. The image holds device
// pixels, so text is drawn at full resolution on high-DPI screens; the widget shows
// Present()'s picture and repaints on the change callback.
//
// Lines, boxes and circles are one device pixel wide and written straight into the
// image's pixels: a board of a quarter of a million pins redraws without a painter call
// per item. Text and images go through one QPainter that stays open from the first use
// after a read of the image until the next read, so a redraw opens at most one.
#include "display/surface.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>

class ImageSurface : public Surface {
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
    void SetFont(const QFont& font);   // point size at the surface's dpi
    QRgb BackgroundColour() const { return background_; }
    QRgb ForeColour() const { return fore_; }

    // Called once after the first change since the picture was last read.
    void SetChangeCallback(std::function<void()> callback) { onChange_ = std::move(callback); }

    // The persistent image in device pixels, all drawing flushed into it.
    const QImage& Image() const;
    // What the screen shows: the persistent image with the screen-only drawing over it.
    QImage Shown() const;
    // Paints what the screen shows into the logical rectangle at (0, 0).
    void Present(QPainter& painter) const;

    float Width() const override;
    float Height() const override;
    float TwipsPerPixel() const override;
    void ClearDrawing() override;
    void SetBackdrop(const QImage* image) override;
    QImage CaptureImage() const override;
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;
    void PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                    float sh) override;
    void PaintImage(const QImage& image, float x, float y) override;
    void SetPersistentDrawing(bool on) override;

private:

    double DevicePerTwip() const { return dpr_ * dpi_ / 1440.0; }
    // The quick test before each line, box or circle: the pixels are already at hand.
    bool PixelsReady() const { return bits_ && !clearPending_ && (notified_ || !onChange_); }
    void PlotBox(double l, double t, double r, double b);
    void FillRow(int y, double x1, double x2);
    void FillColumn(int x, double y1, double y2);
    QImage& Target() const;
    QPainter& Painter() const;
    void EndPainter() const;
    void ApplyPendingClear() const;
    void BeginPixels(QRgb colour);
    void Plot(int x, int y);
    void PlotPoint(double px, double py);
    void PlotLine(double px1, double py1, double px2, double py2);
    void PlotCircle(double cx, double cy, double r);
    void Changed() const;
    void Rebuild();
    void ApplyFont();

    int widthPx_, heightPx_;
    double dpi_, dpr_;
    QRgb background_ = qRgb(0, 0, 0);
    QRgb fore_ = qRgb(255, 255, 0);
    QFont font_;
    QFont deviceFont_;
    int fontAscent_ = 0;
    QImage backdrop_;
    bool persistent_ = true;
    double currentX_ = 0, currentY_ = 0;   // twips

    mutable QImage image_;     // persistent, device pixels
    mutable QImage overlay_;   // screen-only drawing; null when there is none
    mutable std::optional<QPainter> painter_;
    mutable QImage* painterTarget_ = nullptr;
    // The pixels being written: the target's first line, its stride and size.
    mutable uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int bitsWidth_ = 0, bitsHeight_ = 0;
    QRgb pixel_ = 0;
    mutable bool notified_ = false;
    mutable bool clearPending_ = false;   // the persistent image awaits its fill
    std::function<void()> onChange_;
};
