// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_surface.h"
#include "display/cores.h"
#include "platform/band_surface.h"
#include "platform/painter_items.h"
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fewer rows than this a band does not pay for its thread.
constexpr int RowsPerBandAtLeast = 64;

// A band of a big picture (an export at 4x) is drawn a slice of rows at a time, each
// slice walking the whole drawing: the names, which overlap a great deal there, are
// then written where the last ones were, while those rows are still in the cache.
constexpr qsizetype SliceBytes = qsizetype(8) << 20;

int ThreadsWanted(int setting)
{
    return setting > 0 ? setting : CoresToUse();
}

QFont CanvasFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

} // namespace

ImageSurface::ImageSurface(int widthPx, int heightPx, double dpi, double dpr)
    : widthPx_(std::max(1, widthPx)), heightPx_(std::max(1, heightPx)), dpi_(dpi), dpr_(dpr),
      font_(CanvasFont())
{
    Rebuild();
    ApplyFont();
}

ImageSurface::~ImageSurface()
{
    EndPainter();
}

void ImageSurface::SetPixelSize(int widthPx, int heightPx)
{
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    if (widthPx == widthPx_ && heightPx == heightPx_)
        return;
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    Rebuild();
}

void ImageSurface::SetSizeTwips(float width, float height)
{
    const double tpp = TwipsPerPixel();
    SetPixelSize(Snap(width / tpp), Snap(height / tpp));
}

void ImageSurface::SetDpi(double dpi)
{
    dpi_ = dpi;
    ApplyFont();
}

void ImageSurface::SetDevicePixelRatio(double dpr)
{
    if (dpr == dpr_)
        return;
    dpr_ = dpr;
    Rebuild();
    ApplyFont();
}

void ImageSurface::SetBackgroundColour(QRgb colour)
{
    background_ = colour;
}

void ImageSurface::SetForeColour(QRgb colour)
{
    fore_ = colour;
}

void ImageSurface::SetFont(const QFont& font)
{
    font_ = font;
    ApplyFont();
}

void ImageSurface::ApplyFont()
{
    // Sized in device pixels so text is as sharp as the screen allows.
    deviceFont_ = font_;
    const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : 12;
    deviceFont_.setPixelSize(std::max(1, Snap(points * dpi_ / 72.0 * dpr_)));
    fontHeight_ = QFontMetrics(deviceFont_).height();
    for (LabelCache& labels : labels_)
        labels.Reset(deviceFont_, &labels_.front());
}

// A new image of the current size; what was drawn stays at the top-left corner.
void ImageSurface::Rebuild()
{
    Release();
    const QImage old = image_;
    image_ = QImage(int(std::ceil(widthPx_ * dpr_)), int(std::ceil(heightPx_ * dpr_)), QImage::Format_RGB32);
    if (old.isNull()) {
        // A new surface is filled when first drawn or read, in the background then set.
        clearPending_ = true;
    } else {
        image_.fill(background_);
        QPainter p(&image_);
        p.drawImage(QPointF(0, 0), old);
    }
    overlay_ = QImage();
    Changed();
}

float ImageSurface::Width() const
{
    return float(widthPx_ * TwipsPerPixel());
}

float ImageSurface::Height() const
{
    return float(heightPx_ * TwipsPerPixel());
}

float ImageSurface::TwipsPerPixel() const
{
    return float(1440.0 / dpi_);
}

QImage& ImageSurface::Target()
{
    if (persistent_)
        return image_;
    if (overlay_.isNull()) {
        overlay_ = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
    }
    return overlay_;
}

QPainter& ImageSurface::Painter()
{
    ApplyPendingClear();
    QImage& target = Target();
    if (painter_ && painterTarget_ == &target)
        return *painter_;
    EndPainter();
    painter_.emplace(&target);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterTarget_ = &target;
    return *painter_;
}

// The painter writes into the pixels it found when it began: it ends before the image is
// read (and may be copied), replaced or dropped.
void ImageSurface::EndPainter()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    painterTarget_ = nullptr;
}

void ImageSurface::Changed()
{
    if (!notified_ && onChange_) {
        notified_ = true;
        onChange_();
    }
}

inline PixelWriter& ImageSurface::Pixels(QRgb colour)
{
    // Tested here, not in the calls: this runs for every pin of a quarter of a million.
    if (clearPending_)
        ApplyPendingClear();
    if (!notified_)
        Changed();
    // Another target, or an overlay made anew, holds other pixels: they are taken afresh.
    QImage& target = persistent_ ? image_ : Target();
    if (!pixels_.WritesInto(target))
        pixels_ = PixelWriter(target);
    pixels_.SetColour(colour);
    return pixels_;
}

// The pending fill lands and the painter ends; the pixels kept for drawing are dropped,
// since a copy of the image handed out shares them until one side writes, and a new
// image may be made where the old one lay. The next drawing takes them afresh.
void ImageSurface::Release()
{
    ApplyPendingClear();
    EndPainter();
    pixels_ = PixelWriter();
}

const QImage& ImageSurface::Image()
{
    Release();
    notified_ = false;
    return image_;
}

QImage ImageSurface::Shown()
{
    const QImage& base = Image();
    if (overlay_.isNull())
        return base;
    QImage shown = base.copy();
    QPainter p(&shown);
    p.drawImage(QPointF(0, 0), overlay_);
    return shown;
}

void ImageSurface::Present(QPainter& painter)
{
    const QImage& base = Image();
    const QRectF target(0, 0, widthPx_, heightPx_);
    painter.drawImage(target, base, QRectF(base.rect()));
    if (!overlay_.isNull())
        painter.drawImage(target, overlay_, QRectF(overlay_.rect()));
}

// The fill waits for the next drawing or read, so a clear that follows a clear (as
// SetBackdrop then ClearDrawing at every redraw) costs nothing.
void ImageSurface::ClearDrawing()
{
    currentX_ = currentY_ = 0;
    if (painterTarget_ == &overlay_)
        EndPainter();
    overlay_ = QImage();
    if (persistent_)
        clearPending_ = true;
    Changed();
}

void ImageSurface::ApplyPendingClear()
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    FillRows(image_, 0, image_.height(), background_);
    if (backdrop_.isNull())
        return;
    // The backdrop keeps its own size in logical pixels.
    const double scale = dpr_ / backdrop_.devicePixelRatio();
    const QRectF target(0, 0, backdrop_.width() * scale, backdrop_.height() * scale);
    if (painterTarget_ == &image_) {
        painter_->drawImage(target, backdrop_, QRectF(backdrop_.rect()));
    } else {
        QPainter p(&image_);
        p.drawImage(target, backdrop_, QRectF(backdrop_.rect()));
    }
}

void ImageSurface::SetBackdrop(const QImage* image)
{
    backdrop_ = image ? *image : QImage();
    const bool wasPersistent = persistent_;
    persistent_ = true;
    ClearDrawing();
    persistent_ = wasPersistent;
}

QImage ImageSurface::CaptureImage()
{
    QImage copy = Image().copy();
    copy.setDevicePixelRatio(dpr_);
    return copy;
}

void ImageSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    const double k = DevicePerTwip();
    Pixels(colour).Line(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

void ImageSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    const double k = DevicePerTwip();
    Pixels(colour.value_or(fore_)).Box(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

void ImageSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    const double k = DevicePerTwip();
    const double cx = x * k, cy = y * k, r = double(radius) * k;
    if (!Pixels(colour).Circle(cx, cy, r))
        PaintCircle(Painter(), cx, cy, r, colour);
    currentX_ = x;
    currentY_ = y;
}

void ImageSurface::DrawText(const QString& text)
{
    Changed();
    const double k = DevicePerTwip();
    const double x = currentX_ * k, y = currentY_ * k;
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > SafeRange ||
        std::fabs(y) > SafeRange)
        return;
    QPainter& p = Painter();
    p.setPen(QColor(fore_));
    labels_.front().Draw(p, QPoint(Snap(x), Snap(y)), text);
}

void ImageSurface::PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy,
                              float sw, float sh)
{
    Changed();
    if (!image.isNull())
        PaintImagePart(Painter(), image, DevicePerTwip(), TwipsPerPixel(), x, y, w, h, sx, sy, sw, sh);
}

void ImageSurface::PaintImage(const QImage& image, float x, float y)
{
    const QSizeF size = image.deviceIndependentSize() * TwipsPerPixel();
    PaintImage(image, x, y, float(size.width()), float(size.height()), 0, 0, float(size.width()),
               float(size.height()));
}

void ImageSurface::SetPersistentDrawing(bool on)
{
    persistent_ = on;
}

void ImageSurface::DrawInBands(const std::function<void(Surface&)>& draw)
{
    const int height = image_.height();
    const int bands = std::min({ThreadsWanted(threads_), height / RowsPerBandAtLeast, 64});
    if (!persistent_ || bands < 2) {
        draw(*this);
        return;
    }
    // What waits lands first, and the pixels are taken here, where the image may detach
    // from a copy, before the bands share them. A plain fill waits for the bands, each
    // filling its own rows.
    const bool fillInBands = clearPending_ && backdrop_.isNull();
    if (fillInBands)
        clearPending_ = false;
    ApplyPendingClear();
    EndPainter();
    Changed();
    const PixelWriter whole(image_);
    const BandLook look{Width(), Height(), TwipsPerPixel(), DevicePerTwip(), fore_, fontHeight_};
    if (!workers_ || workers_->Bands() != bands) {
        // The labels of the threads that end were laid out in their fonts: they go too.
        workers_.reset();
        workers_ = std::make_unique<BandWorkers>(bands);
        labels_.resize(size_t(bands));
        for (size_t band = 1; band < labels_.size(); ++band)
            labels_[band].Reset(deviceFont_, &labels_.front());
    }
    workers_->Run([&](int band) {
        const int top = height * band / bands, bottom = height * (band + 1) / bands;
        const int sliceRows = std::max(RowsPerBandAtLeast, int(SliceBytes / image_.bytesPerLine()));
        for (int first = top; first < bottom; first += sliceRows) {
            BandSurface surface(image_, whole, first, std::min(bottom, first + sliceRows), look,
                                labels_[size_t(band)]);
            if (fillInBands)
                surface.Fill(background_);
            draw(surface);
        }
    });
}
