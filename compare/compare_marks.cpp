// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/compare_marks.h"

#include "display/renderer.h"
#include "display/surface.h"
#include <cmath>
#include <optional>

namespace {

// B's file places onto A's canvas: the view is affine, so three points of it tell it all.
struct FileToCanvas {
    QPointF origin, ex, ey;
    QPointF operator()(const FilePlace& p) const { return origin + p.x * ex + p.y * ey; }
};

// None when A's view cannot be taken back to its file (every point of A at one place).
std::optional<FileToCanvas> MapOf(const BoardModel& a, const FileFrame& frame)
{
    const std::optional<QPointF> origin = CanvasPoint(a, frame, {0, 0}), x = CanvasPoint(a, frame, {1, 0}),
                                 y = CanvasPoint(a, frame, {0, 1});
    if (!origin || !x || !y)
        return std::nullopt;
    return FileToCanvas{*origin, *x - *origin, *y - *origin};
}

class MarkPainter
{
public:
    MarkPainter(Surface& canvas, const BoardModel& a, bool showOtherSide)
        : canvas_(canvas), rows_(canvas.RowsDrawn()), size_(std::fabs(MarkerSize(a))), showingTop_(a.ShowingTop),
          showOtherSide_(showOtherSide)
    {
    }

    // The colour of a mark on a side (a pin of both sides is on the side shown), or none.
    std::optional<QRgb> Colour(QRgb colour, bool top, bool bothSides = false) const
    {
        if (bothSides || top == showingTop_)
            return colour;
        if (showOtherSide_)
            return canvas_.Faded(colour);
        return std::nullopt;
    }
    bool Outside(double y1, double y2) const
    {
        return std::max(y1, y2) + size_ < rows_.top || std::min(y1, y2) - size_ > rows_.bottom;
    }
    void Diamond(QPointF p, QRgb colour)
    {
        if (Outside(p.y(), p.y()))
            return;
        const float x = float(p.x()), y = float(p.y()), a = size_ * 1.5f;
        canvas_.DrawLine(x, y - a, x - a, y, colour);
        canvas_.DrawLine(x - a, y, x, y + a, colour);
        canvas_.DrawLine(x, y + a, x + a, y, colour);
        canvas_.DrawLine(x + a, y, x, y - a, colour);
    }
    void Circle(QPointF p, QRgb colour)
    {
        if (!Outside(p.y(), p.y()))
            canvas_.DrawCircle(float(p.x()), float(p.y()), size_ * 1.5f, colour);
    }
    void Cross(QPointF p, QRgb colour)
    {
        if (Outside(p.y(), p.y()))
            return;
        const float x = float(p.x()), y = float(p.y()), a = size_ * 1.5f;
        canvas_.DrawLine(x - a, y - a, x + a, y + a, colour);
        canvas_.DrawLine(x - a, y + a, x + a, y - a, colour);
    }
    void Line(QPointF p, QPointF q, QRgb colour)
    {
        if (!Outside(p.y(), q.y()))
            canvas_.DrawLine(float(p.x()), float(p.y()), float(q.x()), float(q.y()), colour);
    }

private:
    Surface& canvas_;
    Surface::Rows rows_;
    float size_;
    bool showingTop_, showOtherSide_;
};

QPointF At(const NailRecord& r)
{
    return {r.x, r.y};
}

QPointF At(const PinRecord& r)
{
    return {r.x, r.y};
}

} // namespace

void DrawCompareMarks(Surface& canvas, const BoardModel& a, const FileFrame& frame, const BoardModel& b,
                      const BoardDifferences& d, bool showOtherSide)
{
    MarkPainter paint(canvas, a, showOtherSide);
    for (const RecordRef& ref : d.nailsRemoved)
        if (const auto colour = paint.Colour(CompareColours::Removed, ref.top))
            paint.Cross(At(NailOf(a, ref)), *colour);
    for (const RecordRef& ref : d.pinsRemoved)
        if (const auto colour = paint.Colour(CompareColours::Removed, ref.top, PinOf(a, ref).layer == 0))
            paint.Cross(At(PinOf(a, ref)), *colour);
    // What lies on B needs A's view taken back to the file.
    const std::optional<FileToCanvas> map = MapOf(a, frame);
    if (!map)
        return;
    const FileToCanvas& onA = *map;
    for (const RecordRef& ref : d.nailsAdded)
        if (const auto colour = paint.Colour(CompareColours::Added, ref.top))
            paint.Diamond(onA(NailPlace(b, ref)), *colour);
    for (const RecordRef& ref : d.pinsAdded)
        if (const auto colour = paint.Colour(CompareColours::Added, ref.top, PinOf(b, ref).layer == 0))
            paint.Circle(onA(PinPlace(b, ref)), *colour);
    // A moved record: a line from its place on A to its place on B, which is marked. The
    // side is A's: the line starts where the record is seen now.
    for (const ChangedRecord& c : d.nailsChanged)
        if (c.changes & Moved)
            if (const auto colour = paint.Colour(CompareColours::Moved, c.a.top)) {
                const QPointF to = onA(NailPlace(b, c.b));
                paint.Line(At(NailOf(a, c.a)), to, *colour);
                paint.Diamond(to, *colour);
            }
    for (const ChangedRecord& c : d.pinsChanged)
        if (c.changes & Moved)
            if (const auto colour = paint.Colour(CompareColours::Moved, c.a.top, PinOf(a, c.a).layer == 0)) {
                const QPointF to = onA(PinPlace(b, c.b));
                paint.Line(At(PinOf(a, c.a)), to, *colour);
                paint.Circle(to, *colour);
            }
}
