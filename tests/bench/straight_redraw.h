#pragma once
// The canvas drawn the plain way: every record of the side shown, one surface call each,
// culling nothing but the pins outside the canvas. The renderer must leave the same pixels.
#include "display/palette.h"
#include "display/surface.h"
#include "display/viewer.h"

inline void StraightRedraw(Surface& canvas, const BoardModel& m, bool showPartNames)
{
    canvas.SetBackdrop(nullptr);
    canvas.ClearDrawing();
    for (size_t i = 0; i + 1 < m.Outline.size(); ++i)
        if (m.Outline[i].group == m.Outline[i + 1].group)
            canvas.DrawLine(float(m.Outline[i].x), float(m.Outline[i].y), float(m.Outline[i + 1].x),
                            float(m.Outline[i + 1].y), OutlineRed);
    const float a = float(double(m.BoardScale) / m.MarkerDivisor);
    const float W = canvas.Width(), H = canvas.Height();
    for (const PinRecord& p : m.ShowingTop ? m.TopPins : m.BottomPins) {
        const float x = float(p.x), y = float(p.y);
        if (!(0 < x && x < W && 0 < y && y < H))
            continue;
        canvas.DrawCircle(x, y, a, PaletteColour(p.colour));
        if (p.colour != m.PinColour)
            canvas.DrawText(p.part + QLatin1Char('.') + p.name);
    }
    for (const PartBox& b : m.ShowingTop ? m.TopParts : m.BottomParts) {
        canvas.DrawBox(float(b.x2), float(b.y2), float(b.x1), float(b.y1), PaletteColour(b.colour));
        if (b.colour != m.PartColour || showPartNames)
            canvas.DrawText(b.name);
    }
    const double d = a;
    for (const NailRecord& n : m.ShowingTop ? m.TopNails : m.BottomNails) {
        const QRgb c = PaletteColour(n.colour);
        const float x = float(n.x), y = float(n.y);
        const float left = float(n.x - d), right = float(n.x + d), top = float(n.y - d), bottom = float(n.y + d);
        canvas.DrawLine(x, top, left, y, c);
        canvas.DrawLine(left, y, x, bottom, c);
        canvas.DrawLine(x, bottom, right, y, c);
        canvas.DrawLine(right, y, x, top, c);
        if (n.colour != m.PinColour)
            canvas.DrawText(n.nail);
    }
}
