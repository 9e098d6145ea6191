// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/renderer.h"
#include "display/navigator.h"
#include "display/palette.h"
#include "display/surface.h"
#include "display/viewer.h"
#include "platform/dialogs.h"
#include <algorithm>
#include <cmath>
#include <exception>

// Draws the board in layers on any Surface and refreshes the window's canvas, navigator and side
// label. RedrawBoard hands DrawBoard to the canvas, which may call it once for each band; the
// helpers ask the surface which rows it writes and skip shapes and names that cannot reach them.
// DrawText takes no position, so a name starts where the shape before it ended. Markers of pins
// and nails share one size, which follows the board's scale.
float MarkerSize(const BoardModel& model)
{
    return float(double(model.BoardScale) / model.MarkerDivisor);
}

namespace {

// Whether a name drawn at this height may leave a pixel where the surface writes.
bool NameMayShow(const Surface::Rows& rows, float y)
{
    // Negated so that a height that is not a number keeps the name instead of dropping it.
    return !(y < rows.namesTop || y > rows.namesBottom);
}

} // namespace

void DrawOutline(Surface& canvas, const std::vector<OutlinePoint>& outline, double divisor)
{
    // Written as i + 1 < size because size - 1 would wrap round on an empty outline.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const OutlinePoint& a = outline[i];
        const OutlinePoint& b = outline[i + 1];
        if (a.group == b.group)
            canvas.DrawLine(float(a.x / divisor), float(a.y / divisor), float(b.x / divisor), float(b.y / divisor),
                            OutlineRed);
    }
}

namespace {

// The layers of one side: the side shown in full, or the other side faded, where it lies
// as seen through the board, without names. A pin of both sides (layer 0) is the shown
// side's.
void PinCircles(Surface& canvas, const BoardModel& model, const std::vector<PinRecord>& pins, bool faded)
{
    const float W = canvas.Width(), H = canvas.Height();
    const float a = MarkerSize(model);
    const Surface::Rows rows = canvas.RowsDrawn();
    for (const PinRecord& pin : pins) {
        const float x = float(pin.x), y = float(pin.y);
        // Judged by the centre alone: a pin centred on or beyond the canvas's edge is dropped even
        // if part of its circle would show.
        if (!(0 < x && x < W && 0 < y && y < H) || (faded && pin.layer == 0))
            continue;
        // Only pins whose colour differs from the model's usual one get a name.
        const bool named = !faded && pin.colour != model.PinColour && NameMayShow(rows, y);
        // A named pin is drawn even when its circle misses these rows, since the circle sets where
        // the name starts. Without a name, y = 100 and a = 20 reach down to 120, so a band whose
        // top is 130 skips it. The absolute value keeps the test right should the marker size be
        // negative.
        if (!named && (y + std::fabs(a) < rows.top || y - std::fabs(a) > rows.bottom))
            continue;
        const QRgb colour = PaletteColour(pin.colour);
        canvas.DrawCircle(x, y, a, faded ? canvas.Faded(colour) : colour);
        if (named)
            canvas.DrawText(pin.part + QLatin1Char('.') + pin.name);
    }
}

void PartBoxes(Surface& canvas, const BoardModel& model, const std::vector<PartBox>& boxes, bool showPartNames,
               bool faded)
{
    const Surface::Rows rows = canvas.RowsDrawn();
    for (const PartBox& box : boxes) {
        const bool named =
            !faded && (box.colour != model.PartColour || showPartNames) && NameMayShow(rows, float(box.y1));
        // Either corner may be the upper one, as turning and rotating move both, hence the max and
        // min.
        if (!named && (std::max(box.y1, box.y2) < rows.top || std::min(box.y1, box.y2) > rows.bottom))
            continue;
        const QRgb colour = PaletteColour(box.colour);
        // Drawn towards (x1, y1), where the name starts.
        canvas.DrawBox(float(box.x2), float(box.y2), float(box.x1), float(box.y1),
                       faded ? canvas.Faded(colour) : colour);
        if (named)
            canvas.DrawText(box.name);
    }
}

void NailDiamonds(Surface& canvas, const BoardModel& model, const std::vector<NailRecord>& nails, bool faded)
{
    const double a = MarkerSize(model);
    const Surface::Rows rows = canvas.RowsDrawn();
    for (const NailRecord& nail : nails) {
        // Tested at the top corner, not the centre, because the name is written from there. The
        // usual colour is PinColour for nails too.
        const bool named = !faded && nail.colour != model.PinColour && NameMayShow(rows, float(nail.y - a));
        if (!named && (nail.y + std::fabs(a) < rows.top || nail.y - std::fabs(a) > rows.bottom))
            continue;
        const QRgb colour = faded ? canvas.Faded(PaletteColour(nail.colour)) : PaletteColour(nail.colour);
        const float left = float(nail.x - a), right = float(nail.x + a), x = float(nail.x);
        const float top = float(nail.y - a), bottom = float(nail.y + a), y = float(nail.y);
        // Ends on the top corner, where the name starts.
        canvas.DrawLine(x, top, left, y, colour);
        canvas.DrawLine(left, y, x, bottom, colour);
        canvas.DrawLine(x, bottom, right, y, colour);
        canvas.DrawLine(right, y, x, top, colour);
        if (named)
            canvas.DrawText(nail.nail);
    }
}

} // namespace

void DrawPins(Surface& canvas, const BoardModel& model)
{
    PinCircles(canvas, model, model.ShowingTop ? model.TopPins : model.BottomPins, false);
}

void DrawParts(Surface& canvas, const BoardModel& model, bool showPartNames)
{
    PartBoxes(canvas, model, model.ShowingTop ? model.TopParts : model.BottomParts, showPartNames, false);
}

void DrawNails(Surface& canvas, const BoardModel& model)
{
    NailDiamonds(canvas, model, model.ShowingTop ? model.TopNails : model.BottomNails, false);
}

void DrawOtherSide(Surface& canvas, const BoardModel& model)
{
    // Names the hidden side: while the top is shown this is false, and the bottom's lists are
    // drawn.
    const bool top = !model.ShowingTop;
    PinCircles(canvas, model, top ? model.TopPins : model.BottomPins, true);
    PartBoxes(canvas, model, top ? model.TopParts : model.BottomParts, false, true);
    NailDiamonds(canvas, model, top ? model.TopNails : model.BottomNails, true);
}

// The order is the stacking: what comes later covers what came before, so the faded side must go
// first. Each BeginLayer names the shapes that follow it, up to the next call.
void DrawBoard(Surface& canvas, const BoardModel& model, bool showPartNames, bool showOtherSide)
{
    if (showOtherSide) {
        canvas.BeginLayer(QStringLiteral("other-side"));
        DrawOtherSide(canvas, model);
    }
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
    try {
        // The canvas gets the thread pool, so this may run for several bands at once: DrawBoard
        // and drawOver should only read the viewer, and draw the same picture each time.
        canvas.DrawInBands(viewer.threads, [&viewer](Surface& band) {
            DrawBoard(band, viewer.model, viewer.showPartNames, viewer.showOtherSide);
            if (viewer.drawOver)
                viewer.drawOver(band, viewer);
        });
    } catch (const std::exception& error) {
        // The canvas keeps the picture it showed, and the command that redrew goes on.
        viewer.dialogs.MessageBox(
            QStringLiteral("The board could not be drawn: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    // Outside the try, so the navigator and the side label follow the model even when drawing the
    // canvas failed.
    DrawNavigator(viewer);
    viewer.sideLabel = viewer.model.ShowingTop ? QStringLiteral("TOP") : QStringLiteral("Bottom");
}
