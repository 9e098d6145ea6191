// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas drawn the plain way: every record of the side shown, culling nothing but the
// pins outside the canvas, each line written into the image before the next is drawn, and
// boxes as four single lines. The renderer, with whatever it defers, merges or skips,
// must leave the same pixels. With the other side, that side's records come first, at
// 40 % of their colour, without names and without the pins of both sides.
#include "display/palette.h"
#include "display/viewer.h"
#include "platform/image_surface.h"

inline void StraightRedraw(ImageSurface& canvas, const BoardModel& m, bool showPartNames,
                           bool showOtherSide = false)
{
    auto line = [&canvas](float x1, float y1, float x2, float y2, QRgb colour) {
        canvas.DrawLine(x1, y1, x2, y2, colour);
        canvas.Image();
    };
    auto text = [&canvas](const QString& s) {
        canvas.DrawText(s);
        canvas.Image();
    };
    canvas.SetBackdrop(nullptr);
    canvas.ClearDrawing();
    const float a = float(double(m.BoardScale) / m.MarkerDivisor);
    const float W = canvas.Width(), H = canvas.Height();
    if (showOtherSide) {
        const auto dim = [](int16_t code) {
            const QRgb c = PaletteColour(code);
            return qRgb(qRed(c) * 40 / 100, qGreen(c) * 40 / 100, qBlue(c) * 40 / 100);
        };
        for (const PinRecord& p : m.ShowingTop ? m.BottomPins : m.TopPins) {
            const float x = float(p.x), y = float(p.y);
            if (p.layer != 0 && 0 < x && x < W && 0 < y && y < H) {
                canvas.DrawCircle(x, y, a, dim(p.colour));
                canvas.Image();
            }
        }
        for (const PartBox& b : m.ShowingTop ? m.BottomParts : m.TopParts) {
            const float l = float(b.x2), t = float(b.y2), r = float(b.x1), btm = float(b.y1);
            line(l, t, r, t, dim(b.colour));
            line(l, btm, l, t, dim(b.colour));
            line(l, btm, r, btm, dim(b.colour));
            line(r, t, r, btm, dim(b.colour));
        }
        for (const NailRecord& n : m.ShowingTop ? m.BottomNails : m.TopNails) {
            const float x = float(n.x), y = float(n.y);
            line(x, float(n.y - a), float(n.x - a), y, dim(n.colour));
            line(float(n.x - a), y, x, float(n.y + a), dim(n.colour));
            line(x, float(n.y + a), float(n.x + a), y, dim(n.colour));
            line(float(n.x + a), y, x, float(n.y - a), dim(n.colour));
        }
    }
    for (size_t i = 0; i + 1 < m.Outline.size(); ++i)
        if (m.Outline[i].group == m.Outline[i + 1].group)
            line(float(m.Outline[i].x), float(m.Outline[i].y), float(m.Outline[i + 1].x),
                 float(m.Outline[i + 1].y), OutlineRed);
    for (const PinRecord& p : m.ShowingTop ? m.TopPins : m.BottomPins) {
        const float x = float(p.x), y = float(p.y);
        if (!(0 < x && x < W && 0 < y && y < H))
            continue;
        canvas.DrawCircle(x, y, a, PaletteColour(p.colour));
        canvas.Image();
        if (p.colour != m.PinColour)
            text(p.part + QLatin1Char('.') + p.name);
    }
    for (const PartBox& b : m.ShowingTop ? m.TopParts : m.BottomParts) {
        // From (x2, y2) round to (x1, y1), where the name starts.
        const QRgb c = PaletteColour(b.colour);
        const float l = float(b.x2), t = float(b.y2), r = float(b.x1), btm = float(b.y1);
        line(l, t, r, t, c);
        line(l, btm, l, t, c);
        line(l, btm, r, btm, c);
        line(r, t, r, btm, c);
        if (b.colour != m.PartColour || showPartNames)
            text(b.name);
    }
    const double d = a;
    for (const NailRecord& n : m.ShowingTop ? m.TopNails : m.BottomNails) {
        const QRgb c = PaletteColour(n.colour);
        const float x = float(n.x), y = float(n.y);
        const float left = float(n.x - d), right = float(n.x + d), top = float(n.y - d),
                    bottom = float(n.y + d);
        line(x, top, left, y, c);
        line(left, y, x, bottom, c);
        line(x, bottom, right, y, c);
        line(right, y, x, top, c);
        if (n.colour != m.PinColour)
            text(n.nail);
    }
}
