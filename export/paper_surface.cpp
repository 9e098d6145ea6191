// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/paper_surface.h"
#include "display/palette.h"

namespace {
// Swaps colours on the way to the target surface: each shape's colour passes through Ink, and the
// base class forwards the call. Ink depends on the layer last begun, so BeginLayer has to come
// before that layer's shapes.
constexpr QRgb OutlineInk = qRgb(0, 0, 0);
constexpr QRgb ItemInk = qRgb(64, 64, 64);
} // namespace

PaperSurface::PaperSurface(Surface& target, const BoardModel& model)
    : ForwardingSurface(target), normalPin_(PaletteColour(model.PinColour)),
      normalPart_(PaletteColour(model.PartColour))
{
}

// The outline's red is also a mark colour, so the outline is told by its layer.
QRgb PaperSurface::Ink(QRgb colour) const
{
    if (outline_)
        return OutlineInk;
    return colour == normalPin_ || colour == normalPart_ ? ItemInk : colour;
}

void PaperSurface::BeginLayer(const QString& name)
{
    outline_ = name == QLatin1String("outline");
    ForwardingSurface::BeginLayer(name);
}

void PaperSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    ForwardingSurface::DrawLine(x1, y1, x2, y2, Ink(colour));
}

void PaperSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    // A box without a colour is passed on without one, which leaves the default to the target.
    ForwardingSurface::DrawBox(x1, y1, x2, y2, colour ? std::optional<QRgb>(Ink(*colour)) : std::nullopt);
}

void PaperSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    ForwardingSurface::DrawCircle(x, y, radius, Ink(colour));
}

QRgb PaperSurface::Faded(QRgb colour) const
{
    const QRgb ink = Ink(colour);
    // Keeps two fifths of the distance from white, in whole numbers: 0 becomes 153, 64 becomes
    // 179, and 255 stays 255.
    const auto fade = [](int c) { return 255 - (255 - c) * 2 / 5; };
    return qRgb(fade(qRed(ink)), fade(qGreen(ink)), fade(qBlue(ink)));
}
