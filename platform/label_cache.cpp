// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/label_cache.h"
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Past this many names (a net of a whole board's pins) the cache starts afresh, so it
// stays within a few megabytes.
constexpr qsizetype MostLabelsKept = 100000;

// Up to this size Qt draws text a glyph at a time from rasterised glyphs, as the runs
// do; a larger font's text it fills as one outline, whose shared edge pixels differ.
int LargestGlyphsRasterised()
{
    bool set = false;
    const int size = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &set);
    return set ? size : 64;
}

// Scripts before Hebrew run left to right with one glyph after another, as they are laid
// out; the rest are left to Qt.
bool LeftToRightOnly(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0590; });
}

// The picture under the painter, where text drawn now lands as it would from Qt: an
// opaque 32-bit image, no clip, moved by whole pixels only, drawn over at full strength
// in one opaque colour.
struct OpenPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0, height = 0;
    int dx = 0, dy = 0;
    QRgb colour = 0;
};

OpenPixels PixelsUnder(const QPainter& painter)
{
    if (!painter.isActive() || painter.device()->devType() != QInternal::Image)
        return {};
    const QImage& image = *static_cast<const QImage*>(painter.device());
    if (image.format() != QImage::Format_RGB32) // the canvas's, the one the proof draws on
        return {};
    const QTransform m = painter.deviceTransform();
    const QPen& pen = painter.pen();
    if (m.type() > QTransform::TxTranslate || m.dx() != std::round(m.dx()) || m.dy() != std::round(m.dy()) ||
        painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter.testRenderHint(QPainter::TextAntialiasing) || pen.style() == Qt::NoPen ||
        pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
        return {};
    // The painter took the pixels for writing when it began, detaching them from any copy;
    // bits() here could detach again and leave the painter writing elsewhere.
    return {const_cast<uchar*>(image.constBits()), image.bytesPerLine(), image.width(), image.height(),
            int(m.dx()), int(m.dy()), pen.color().rgba()};
}

} // namespace

void LabelCache::Reset(const QFont& font, const LabelCache* proved)
{
    // A font of its own rather than a copy sharing the original's data: the font keeps
    // the engine of the thread that last used it, and each cache serves another thread.
    font_.fromString(font.toString());
    font_.setPixelSize(font.pixelSize());
    ascent_ = QFontMetrics(font_).ascent();
    labels_.clear();
    maskIndex_.clear();
    masks_.clear();
    const QRawFont raw = QRawFont::fromFont(font_);
    family_ = raw.familyName();
    style_ = raw.styleName();
    pixelSize_ = raw.pixelSize();
    if (proved && proved != this && proved->font_ == font_) {
        writesGlyphs_ = proved->writesGlyphs_;
        maskIndex_ = proved->maskIndex_;
        masks_ = proved->masks_;
        return;
    }
    writesGlyphs_ = pixelSize_ <= LargestGlyphsRasterised() && ProveGlyphs();
}

// Draws a sample both ways over a pattern that shows every blend, in colours that differ
// in each channel, and keeps the glyph runs only if the pixels agree: another Qt or
// another raster path might not.
bool LabelCache::ProveGlyphs()
{
    const QString sample = QStringLiteral("Ag U7.12 TP3-W AVo \"/(\\) GND_1 <a&b> fi ffl 0O1lI|");
    const QFontMetrics metrics(font_);
    const int margin = metrics.height();
    QImage expected(metrics.horizontalAdvance(sample) + 2 * margin, 3 * margin, QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(expected.scanLine(y));
        for (int x = 0; x < expected.width(); ++x)
            row[x] = qRgb(x * 7 & 255, y * 13 & 255, (x + y) * 3 & 255);
    }
    QImage drawn = expected.copy();
    bool proved = true;
    for (const QRgb colour : {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 128, 255)}) {
        QPainter qt(&expected);
        qt.setPen(QColor(colour));
        qt.setFont(font_);
        qt.drawText(QPoint(margin / 2, margin / 2 + ascent_), sample);
        qt.end();
        QPainter ours(&drawn);
        ours.setPen(QColor(colour));
        proved = proved && DrawGlyphs(ours, QPoint(margin / 2, margin / 2), sample);
    }
    return proved && drawn == expected;
}

bool LabelCache::Draw(QPainter& painter, QPoint topLeft, const QString& text)
{
    if (writesGlyphs_ && DrawGlyphs(painter, topLeft, text))
        return true;
    DrawByQt(painter, topLeft, text);
    return false;
}

bool LabelCache::DrawGlyphs(QPainter& painter, QPoint topLeft, const QString& text)
{
    const OpenPixels pixels = PixelsUnder(painter);
    if (!pixels.bits)
        return false;
    const Label& label = LayOut(text);
    if (!label.byGlyphs)
        return false;
    const int x = topLeft.x() + pixels.dx, y = topLeft.y() + ascent_ + pixels.dy;
    placed_.clear();
    for (const PlacedGlyph& glyph : label.glyphs)
        placed_.push_back({&masks_[size_t(glyph.mask)], x + glyph.x, y + glyph.y});
    BlitGlyphMasks(pixels.bits, pixels.bytesPerLine, pixels.width, pixels.height, placed_,
                   qPremultiply(pixels.colour));
    return true;
}

// The glyphs as Qt's text drawing places them: laid out once, each at its fraction of a
// pixel, on the baseline.
const LabelCache::Label& LabelCache::LayOut(const QString& text)
{
    auto kept = labels_.constFind(text);
    if (kept != labels_.cend())
        return *kept;
    if (labels_.size() >= MostLabelsKept)
        labels_.clear();
    Label label;
    label.byGlyphs = LeftToRightOnly(text);
    if (label.byGlyphs) {
        QTextLayout layout(text, font_);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const double ascent = line.isValid() ? line.ascent() : 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            if (raw.familyName() != family_ || raw.styleName() != style_ || raw.pixelSize() != pixelSize_) {
                label.byGlyphs = false; // a glyph from another font
                break;
            }
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size() && label.byGlyphs; ++i) {
                const double x = positions[i].x(), y = positions[i].y() - ascent;
                // Qt keeps positions in 64ths of a pixel; a glyph raised or lowered by part
                // of a pixel is left to Qt.
                const long sixtyFourths = std::lround(x * 64);
                if (y != std::round(y) || std::abs(x * 64 - double(sixtyFourths)) > 1e-6) {
                    label.byGlyphs = false;
                    break;
                }
                const int whole = int(std::floor(double(sixtyFourths) / 64));
                const int mask = MaskFor(raw, indexes[i], int(sixtyFourths - 64L * whole));
                label.byGlyphs = masks_[size_t(mask)].usable;
                label.glyphs.push_back({mask, whole, int(y)});
            }
        }
    }
    if (!label.byGlyphs)
        label.glyphs.clear();
    return *labels_.insert(text, std::move(label));
}

int LabelCache::MaskFor(const QRawFont& font, quint32 glyph, int sixtyFourths)
{
    const quint64 key = quint64(glyph) << 8 | quint64(sixtyFourths);
    const auto [at, added] = maskIndex_.try_emplace(key, int(masks_.size()));
    if (added)
        masks_.push_back(MakeGlyphMask(font, glyph, sixtyFourths));
    return at->second;
}

void LabelCache::DrawByQt(QPainter& painter, QPoint topLeft, const QString& text)
{
    painter.setFont(font_);
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + ascent_), text);
}
