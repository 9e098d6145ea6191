// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards built by hand in the state a load leaves them, over image surfaces at 96 dpi
// (15 twips per pixel) or recording surfaces, with scripted dialogs.
#include "display/palette.h"
#include "display/viewer.h"
#include "platform/image_surface.h"
#include "tests/support/recording_surface.h"
#include "tests/support/scripted_dialogs.h"
#include <algorithm>
#include <cmath>

// A board of 50 x 25 units loads at BoardScale 160 (fitting scale 178).
// The designed canvas and navigator: 8895 x 6135 and 1815 x 1455 twips.
constexpr int CanvasWidthPx = 593, CanvasHeightPx = 409;
constexpr int NavigatorWidthPx = 121, NavigatorHeightPx = 97;

inline PinRecord Pin(double x, double y, const QString& part, const QString& name, int16_t colour = 7)
{
    return {.x = x, .y = y, .colour = colour, .layer = 1, .pin = int16_t(name.toInt()), .name = name, .part = part};
}

inline PartBox Box(double x1, double y1, double x2, double y2, const QString& name, int16_t colour = 8)
{
    return {.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = colour, .name = name};
}

inline NailRecord Nail(double x, double y, const QString& name, int16_t colour = 7)
{
    return {.x = x, .y = y, .colour = colour, .nail = name};
}

// A rectangular board of width x height board units with its corners in the outline,
// scaled and centred on a W x H canvas the way a load does it.
inline void LoadRectangle(BoardModel& m, double width, double height, double W, double H)
{
    const double fit = std::nearbyint(H / height > W / width ? W / width : H / height);
    m.BoardWidth = width;
    m.BoardHeight = height;
    m.SpanX = W / fit;
    m.SpanY = H / fit;
    const double s = std::nearbyint(fit * 0.9);
    m.BoardScale = int32_t(s);
    m.ScaleRounding = 1;
    m.ZoomFloor = std::min(fit * 0.9, s);
    const double dx = W / 2 - width / 2 * s, dy = H / 2 + height / 2 * s;
    auto at = [&](double x, double y) { return std::pair{x * s + dx, -y * s + dy}; };
    m.Outline.clear();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}, {0.0, 0.0}}) {
        auto [cx, cy] = at(x, y);
        m.Outline.push_back({cx, cy, 0, 0});
    }
    auto [px, py] = at(width * 0.25, height * 0.5);
    auto [qx, qy] = at(width * 0.75, height * 0.25);
    m.TopPins = {Pin(px, py, QStringLiteral("U1"), QStringLiteral("1")),
                 Pin(qx, qy, QStringLiteral("U2"), QStringLiteral("2"))};
    m.BottomPins = {Pin(qx, py, QStringLiteral("R1"), QStringLiteral("1"))};
    m.TopParts = {Box(px - 100, py - 100, px + 100, py + 100, QStringLiteral("U1"))};
    m.BottomParts = {Box(qx - 100, py - 100, qx + 100, py + 100, QStringLiteral("R1"))};
    m.TopNails = {Nail(qx, qy + 300, QStringLiteral("N1"))};
    m.BottomNails = {Nail(px, qy + 300, QStringLiteral("N2"))};
    m.CentreX = W / 2;
    m.CentreY = H / 2;
    m.ShowingTop = true;
    m.RotationFlag = true;
    m.NavigatorStale = true;
}

// Surfaces S (ImageSurface or RecordingSurface) for the canvas and the navigator.
template <typename S> struct DisplayBoard;

template <> struct DisplayBoard<ImageSurface> {
    ImageSurface canvas{CanvasWidthPx, CanvasHeightPx};
    ImageSurface navigator{NavigatorWidthPx, NavigatorHeightPx};
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};
    BoardModel& model = viewer.model;
    DisplayBoard()
    {
        navigator.SetForeColour(qRgb(255, 255, 255));
        LoadRectangle(model, 50, 25, canvas.Width(), canvas.Height());
    }
};

template <> struct DisplayBoard<RecordingSurface> {
    RecordingSurface canvas{8895, 6135};
    RecordingSurface navigator{1815, 1455};
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};
    BoardModel& model = viewer.model;
    DisplayBoard() { LoadRectangle(model, 50, 25, canvas.Width(), canvas.Height()); }
};

using PixelBoard = DisplayBoard<ImageSurface>;
using CallBoard = DisplayBoard<RecordingSurface>;

// Every stored coordinate of both sides, in a fixed order, with the centre at the end.
inline std::vector<double> AllCoordinates(const BoardModel& m)
{
    std::vector<double> v;
    for (const auto& p : m.Outline)
        v.insert(v.end(), {p.x, p.y});
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (const auto& p : *pins)
            v.insert(v.end(), {p.x, p.y});
    for (const auto* parts : {&m.TopParts, &m.BottomParts})
        for (const auto& b : *parts)
            v.insert(v.end(), {b.x1, b.y1, b.x2, b.y2});
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (const auto& n : *nails)
            v.insert(v.end(), {n.x, n.y});
    v.insert(v.end(), {m.CentreX, m.CentreY});
    return v;
}

// Pixel at twips (x, y) of a surface at 15 twips per pixel and the given ratio.
inline QRgb PixelAt(const QImage& image, double x, double y, double dpr = 1)
{
    return image.pixel(int(std::floor(x / 15 * dpr + 0.5)), int(std::floor(y / 15 * dpr + 0.5))) |
           0xff000000u;
}

// How many pixels of the rectangle (device pixels) have exactly this colour.
inline int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u);
    return n;
}
