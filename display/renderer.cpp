// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/renderer.h"
#include "display/navigator.h"
#include "display/palette.h"
#include "display/surface.h"
#include "display/viewer.h"

namespace {

float MarkerSize(const BoardModel& model)
{
    return float(double(model.BoardScale) / model.MarkerDivisor);
}

} // namespace

void DrawOutline(Surface& canvas, const std::vector<OutlinePoint>& outline, double divisor)
{
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const OutlinePoint& a = outline[i];
        const OutlinePoint& b = outline[i + 1];
        if (a.group == b.group)
            canvas.DrawLine(float(a.x / divisor), float(a.y / divisor), float(b.x / divisor), float(b.y / divisor),
                            OutlineRed);
    }
}

void DrawPins(Surface& canvas, const BoardModel& model)
{
    const float W = canvas.Width(), H = canvas.Height();
    const float a = MarkerSize(model);
    for (const PinRecord& pin : model.ShowingTop ? model.TopPins : model.BottomPins) {
        const float x = float(pin.x), y = float(pin.y);
        if (!(0 < x && x < W && 0 < y && y < H))
            continue;
        canvas.DrawCircle(x, y, a, PaletteColour(pin.colour));
        if (pin.colour != model.PinColour)
            canvas.DrawText(pin.part + QLatin1Char('.') + pin.name);
    }
}

void DrawParts(Surface& canvas, const BoardModel& model, bool showPartNames)
{
    for (const PartBox& box : model.ShowingTop ? model.TopParts : model.BottomParts) {
        // Drawn towards (x1, y1), where the name starts.
        canvas.DrawBox(float(box.x2), float(box.y2), float(box.x1), float(box.y1), PaletteColour(box.colour));
        if (box.colour != model.PartColour || showPartNames)
            canvas.DrawText(box.name);
    }
}

void DrawNails(Surface& canvas, const BoardModel& model)
{
    const double a = MarkerSize(model);
    for (const NailRecord& nail : model.ShowingTop ? model.TopNails : model.BottomNails) {
        const QRgb colour = PaletteColour(nail.colour);
        const float left = float(nail.x - a), right = float(nail.x + a), x = float(nail.x);
        const float top = float(nail.y - a), bottom = float(nail.y + a), y = float(nail.y);
        // Ends on the top corner, where the name starts.
        canvas.DrawLine(x, top, left, y, colour);
        canvas.DrawLine(left, y, x, bottom, colour);
        canvas.DrawLine(x, bottom, right, y, colour);
        canvas.DrawLine(right, y, x, top, colour);
        if (nail.colour != model.PinColour)
            canvas.DrawText(nail.nail);
    }
}

void DrawBoard(Surface& canvas, const BoardModel& model, bool showPartNames)
{
    canvas.BeginLayer(QStringLiteral("outline"));
    DrawOutline(canvas, model.Outline);
    canvas.BeginLayer(QStringLiteral("pins"));
    DrawPins(canvas, model);
    canvas.BeginLayer(QStringLiteral("parts"));
    DrawParts(canvas, model, showPartNames);
    canvas.BeginLayer(QStringLiteral("nails"));
    DrawNails(canvas, model);
}

void RedrawBoard(Viewer& viewer)
{
    Surface& canvas = viewer.canvas;
    canvas.SetBackdrop(nullptr);
    canvas.ClearDrawing();
    DrawBoard(canvas, viewer.model, viewer.showPartNames);
    DrawNavigator(viewer);
    viewer.sideLabel = viewer.model.ShowingTop ? QStringLiteral("TOP") : QStringLiteral("Bottom");
}
