// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_surface.h"
#include "platform/thread_pool.h"
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

// Fewer rows than this a band does not pay for its thread.
constexpr int RowsPerBandAtLeast = 64;

// A band of a big picture (an export at 4x) is drawn a slice of rows at a time, each
// slice walking the whole drawing: the names, which overlap a great deal there, are
// then written where the last ones were, while those rows are still in the cache.
constexpr qsizetype SliceBytes = qsizetype(8) << 20;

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

ImageSurface::~ImageSurface() = default;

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
    EndWhole();
    fore_ = colour;
}

void ImageSurface::SetFont(const QFont& font)
{
    font_ = font;
    ApplyFont();
}

void ImageSurface::ApplyFont()
{
    EndWhole();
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

BandLook ImageSurface::Look() const
{
    return {Width(), Height(), TwipsPerPixel(), DevicePerTwip(), fore_, fontHeight_};
}

BandSurface& ImageSurface::Whole()
{
    // Tested here, not in the calls: this runs for every item drawn outside DrawInBands.
    if (clearPending_)
        ApplyPendingClear();
    if (!notified_)
        Changed();
    blank_ = false;
    QImage& target = Target();
    if (!whole_ || wholeTarget_ != &target) {
        EndWhole();
        // The pixels are taken for writing first, detaching them from any copy handed out.
        whole_.emplace(target, PixelWriter(target), 0, target.height(), Look(), labels_.front());
        whole_->MoveTo(QPointF(currentX_, currentY_));
        wholeTarget_ = &target;
    }
    return *whole_;
}

// The band's painter writes into the pixels it found when it began: it ends before the
// image is read (and may be copied), replaced or dropped.
void ImageSurface::EndWhole()
{
    if (!whole_)
        return;
    const QPointF at = whole_->CurrentPoint();
    currentX_ = float(at.x());
    currentY_ = float(at.y());
    whole_.reset();
    wholeTarget_ = nullptr;
}

void ImageSurface::Changed()
{
    if (!notified_ && onChange_) {
        notified_ = true;
        onChange_();
    }
}

// The pending fill lands and the band of the whole height ends with its pixels, since a
// copy of the image handed out shares them until one side writes, and a new image may be
// made where the old one lay. The next drawing takes them afresh.
void ImageSurface::Release()
{
    ApplyPendingClear();
    EndWhole();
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
    EndWhole();
    currentX_ = currentY_ = 0;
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
    if (wholeTarget_ == &image_)
        EndWhole();
    FillRows(image_, 0, image_.height(), background_);
    if (backdrop_.isNull())
        return;
    blank_ = false;
    // The backdrop keeps its own size in logical pixels.
    const double scale = dpr_ / backdrop_.devicePixelRatio();
    QPainter p(&image_);
    p.drawImage(QRectF(0, 0, backdrop_.width() * scale, backdrop_.height() * scale), backdrop_,
                QRectF(backdrop_.rect()));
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
    Whole().DrawLine(x1, y1, x2, y2, colour);
}

void ImageSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    Whole().DrawBox(x1, y1, x2, y2, colour);
}

void ImageSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    Whole().DrawCircle(x, y, radius, colour);
}

void ImageSurface::DrawText(const QString& text)
{
    Whole().DrawText(text);
}

void ImageSurface::PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy,
                              float sw, float sh)
{
    Whole().PaintImage(image, x, y, w, h, sx, sy, sw, sh);
}

void ImageSurface::PaintImage(const QImage& image, float x, float y)
{
    Whole().PaintImage(image, x, y);
}

void ImageSurface::SetPersistentDrawing(bool on)
{
    persistent_ = on;
}

void ImageSurface::DrawInBands(ThreadPool& threads, const std::function<void(Surface&)>& draw)
{
    if (!persistent_) {
        draw(Whole());
        return;
    }
    EndWhole();
    Changed();
    const int height = image_.height();
    const int bands = std::clamp(height / RowsPerBandAtLeast, 1, threads.Size());
    // The picture before the call stays whole until the bands have all ended well. A plain
    // fill waits for the bands, each filling its own rows of new pixels; a backdrop, or
    // drawing over the picture, goes into a copy of it.
    QImage before = blank_ ? QImage() : image_;
    const bool fillInBands = clearPending_ && backdrop_.isNull();
    if (fillInBands) {
        clearPending_ = false;
        if (!before.isNull())
            image_ = QImage(image_.size(), image_.format());
    } else {
        ApplyPendingClear();
    }
    blank_ = false;
    // Taken here, where the image may detach from a copy, before the bands share them.
    const PixelWriter pixels(image_);
    while (labels_.size() < size_t(bands))
        labels_.emplace_back().Reset(deviceFont_, &labels_.front());
    const BandLook look = Look();
    const int sliceRows = std::max(RowsPerBandAtLeast, int(SliceBytes / image_.bytesPerLine()));
    try {
        threads.Run(bands, [&](int band) {
            const int top = int(qint64(height) * band / bands),
                      bottom = int(qint64(height) * (band + 1) / bands);
            for (int first = top; first < bottom; first += sliceRows) {
                BandSurface surface(image_, pixels, first, std::min(bottom, first + sliceRows), look,
                                    labels_[size_t(band)]);
                if (fillInBands)
                    surface.Fill(background_);
                draw(surface);
            }
        });
    } catch (...) {
        if (before.isNull())
            clearPending_ = true; // nothing was drawn before: blank again
        else
            image_ = std::move(before);
        throw;
    }
}
