// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-pixel lines, boxes and circles written straight into a 32-bit image's pixels, as a
// one-pixel pen draws them: a board of a quarter of a million pins redraws without a
// painter call per item. Coordinates are device pixels, pixel centres on whole numbers.
#include <QImage>
#include <QRgb>
#include <cmath>

// The pixel whose centre lies nearest; a half goes to the greater.
inline int Snap(double v)
{
    return int(std::floor(v + 0.5));
}

// Beyond this many device pixels a coordinate no longer fits the painter's integers.
constexpr double SafeRange = 1.0e6;

// Rows top up to bottom of a 32-bit image in one colour, row by row rather than with
// QImage::fill, whose streaming stores would leave the image out of the cache that the
// drawing is about to write into.
void FillRows(QImage& image, int top, int bottom, QRgb colour);

class PixelWriter
{
public:
    // Writes nowhere.
    PixelWriter() = default;
    // The image's pixels, taken through bits(), which first detaches an image whose buffer
    // a copy still shares. They stay where they are until the image is handed out (a copy
    // may then share them), resized or replaced: the holder takes them afresh then.
    explicit PixelWriter(QImage& image);

    // Whether these are the pixels the image holds now.
    bool WritesInto(const QImage& image) const { return bits_ && bits_ == image.constBits(); }
    void SetColour(QRgb colour) { pixel_ = colour | 0xff000000u; }
    // Writes only the rows from top up to, not including, bottom: each band of a picture
    // drawn on several cores at once. Every item is walked as on the whole image, so the
    // band's pixels come out exactly as the whole image's.
    void KeepToRows(int top, int bottom);

    // Both end pixels included. Only what lies on the image is walked, however far the
    // ends reach; ends that are not finite draw nothing.
    void Line(double x1, double y1, double x2, double y2);
    // The four sides as Line draws them.
    void Box(double left, double top, double right, double bottom);
    // The outline by the midpoint walk; one pixel for a circle smaller than a pixel.
    // False when the circle is too large or lies too far out to be walked: the caller
    // draws it another way.
    bool Circle(double cx, double cy, double r);

private:
    void Plot(int x, int y);
    void PlotPoint(double x, double y);
    // A row's pixels between two x, their ends held to one pixel beyond the image and
    // rounded, as Line draws a level line.
    void FillRow(int y, double x1, double x2);
    // A column's pixels between two y, as Line draws an upright line.
    void FillColumn(int x, double y1, double y2);
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }
    bool RowKept(int y) const { return unsigned(y - firstRow_) < unsigned(rowCount_); }

    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    int firstRow_ = 0, rowCount_ = 0; // the rows written
    QRgb pixel_ = 0xff000000u;
};
