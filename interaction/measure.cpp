// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/measure.h"

#include "display/renderer.h"
#include "display/surface.h"
#include "display/viewer.h"
#include <cmath>
#include <optional>

namespace {
// Runs the measuring mode: a command arms it, two clicks pick points, and a third click or Esc
// ends it. MeasureState in the viewer carries the mode, the pick count and both points between
// calls. Each click is snapped on the canvas and stored in file coordinates, which DrawMeasurement
// turns back into canvas points for the screen.
constexpr QRgb MeasureColour = qRgb(255, 255, 255);

// Both best and at carry over between calls, so successive lists compete for one nearest point.
// The comparison is strict: on a tie the earlier record wins, and a record exactly at the starting
// reach is not taken.
template <typename Record>
void Nearest(const std::vector<Record>& records, double x, double y, double& best, QPointF& at)
{
    for (const Record& r : records) {
        const double d = std::hypot(r.x - x, r.y - y);
        if (d < best) {
            best = d;
            at = QPointF(r.x, r.y);
        }
    }
}

QString Number(double v, int decimals)
{
    // A difference that rounds to nothing reads 0, never -0.
    const QString text = QString::number(v, 'f', decimals);
    // With two decimals, -0.004 formats as -0.00, which parses as zero and is replaced by 0.00.
    return text.toDouble() == 0 ? QString::number(0.0, 'f', decimals) : text;
}

// A small cross on a picked point, screen only like the line.
void DrawPick(Surface& canvas, QPointF p)
{
    const float x = float(p.x()), y = float(p.y());
    // Scaling by twips per pixel keeps each arm 4 pixels long on the screen.
    const float arm = 4 * canvas.TwipsPerPixel();
    canvas.DrawLine(x - arm, y, x + arm, y, MeasureColour);
    canvas.DrawLine(x, y - arm, x, y + arm, MeasureColour);
}

void DrawMeasurement(Viewer& viewer)
{
    const MeasureState& m = viewer.measure;
    Surface& canvas = viewer.canvas;
    const std::optional<QPointF> a = CanvasPoint(viewer.model, viewer.fileFrame, m.first);
    const std::optional<QPointF> b = CanvasPoint(viewer.model, viewer.fileFrame, m.second);
    if (!a || !b)
        return;
    // Persistent drawing is off only for the cross and line, and must be on again before returning
    // or later drawing would stay screen only.
    canvas.SetPersistentDrawing(false);
    DrawPick(canvas, *a);
    if (m.picked == 2) {
        DrawPick(canvas, *b);
        canvas.DrawLine(float(a->x()), float(a->y()), float(b->x()), float(b->y()), MeasureColour);
    }
    canvas.SetPersistentDrawing(true);
}

// Every point of the board lay at one place: a click elsewhere has no place in the file.
void RefuseMeasuring(Viewer& viewer)
{
    viewer.measure.active = false;
    viewer.statusText =
        QStringLiteral("Measure: all the board's points lie at one place, so nothing can be measured");
}
} // namespace

QPointF MeasureSnap(const BoardModel& model, double x, double y)
{
    const bool top = model.ShowingTop;
    double reach = static_cast<double>(model.BoardScale) / model.MarkerDivisor;
    // With nothing in reach, the click itself is the answer.
    QPointF at(x, y);
    Nearest(top ? model.TopPins : model.BottomPins, x, y, reach, at);
    Nearest(top ? model.TopNails : model.BottomNails, x, y, reach, at);
    return at;
}

QString MeasureText(QPointF first, QPointF second, int decimals)
{
    // From (1, 2) to (4, 6) with two decimals the text is dX:3.00 dY:4.00 Distance:5.00.
    const double dx = second.x() - first.x();
    const double dy = second.y() - first.y();
    return QStringLiteral("dX:%1 dY:%2 Distance:%3")
        .arg(Number(dx, decimals), Number(dy, decimals), Number(std::hypot(dx, dy), decimals));
}

void MeasureCommand(Viewer& viewer)
{
    if (!viewer.fileFrame.valid) {
        RefuseMeasuring(viewer);
        RedrawBoard(viewer);
        return;
    }
    MeasureState& m = viewer.measure;
    // Starting over while active must not save the measuring prompt as the text to restore.
    if (!m.active)
        m.statusBefore = viewer.statusText;
    m.active = true;
    m.picked = 0;
    viewer.statusText = QStringLiteral("Measure: click the first point");
    RedrawBoard(viewer); // an earlier line goes
}

void MeasureClick(Viewer& viewer)
{
    MeasureState& m = viewer.measure;
    BoardModel& model = viewer.model;
    if (m.picked == 2) {
        // The third click only ends the mode; the distance stays in the status bar.
        m.active = false;
        RedrawBoard(viewer);
        return;
    }
    const std::optional<QPointF> file =
        FilePoint(model, viewer.fileFrame, MeasureSnap(model, model.PressX, model.PressY));
    if (!file) {
        RefuseMeasuring(viewer);
        RedrawBoard(viewer);
        return;
    }
    if (m.picked == 0) {
        m.first = *file;
        viewer.statusText = QStringLiteral("Measure: click the second point");
    } else {
        m.second = *file;
        viewer.statusText = MeasureText(m.first, m.second, viewer.fileFrame.decimals);
    }
    ++m.picked;
    // The redraw comes first, since the measurement is laid over the board on the screen only.
    RedrawBoard(viewer);
    DrawMeasurement(viewer);
}

void EndMeasure(Viewer& viewer)
{
    MeasureState& m = viewer.measure;
    // Before the second pick the status holds just a prompt, so the earlier text returns; after
    // it, the distance stays.
    if (m.picked < 2)
        viewer.statusText = m.statusBefore;
    m.active = false;
    RedrawBoard(viewer);
}
