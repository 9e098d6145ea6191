// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/mouse.h"

#include "board/marks.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "interaction/measure.h"
#include "interaction/net_nail_list.h"
#include "interaction/point_info.h"

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr QRgb RubberBandColour = qRgb(255, 255, 0);

QString PinAndNailMarks(const BoardModel& model)
{
    return model.TopPinMarks + model.BottomPinMarks + model.TopNailMarks + model.BottomNailMarks;
}

// Every release ends here, including the two that find nothing to do (a flat band, a
// right click beside every nail): otherwise a stale band or a toggled mark would stay
// out of date on screen until some later redraw.
void EndRelease(Viewer& viewer)
{
    viewer.model.AfterDoubleClick = false;
    RedrawBoard(viewer);
}

// A release where the press was, that is not the end of a double click.
bool IsClick(const BoardModel& model, float x, float y)
{
    return x == model.PressX && y == model.PressY && !model.AfterDoubleClick;
}

void LeftRelease(Viewer& viewer, float x, float y)
{
    BoardModel& model = viewer.model;
    if (IsClick(model, x, y)) {
        const QString before = PinAndNailMarks(model);
        ShowPointInfo(viewer);
        if (PinAndNailMarks(model) == before)
            MarkPartAtPointer(viewer);
    }
}

void ZoomIntoBand(Viewer& viewer, float x, float y)
{
    BoardModel& model = viewer.model;
    const float left = model.PressX < x ? model.PressX : x;
    const float right = model.PressX < x ? x : model.PressX;
    const float top = model.PressY < y ? model.PressY : y;
    const float bottom = model.PressY < y ? y : model.PressY;
    if (right == left || bottom == top)
        return;

    float s = viewer.canvas.Width() / (right - left);
    const float sy = viewer.canvas.Height() / (bottom - top);
    if (sy < s)
        s = sy;
    PanBy(viewer, -left, -top);
    ZoomAbout(viewer, s, 0, 0);
}

void ShowNetOfNailAtPointer(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    ClearNailMarks(model);
    ShowPointInfo(viewer);
    if ((model.TopNailMarks + model.BottomNailMarks).trimmed().isEmpty())
        return;
    ShowNetNails(viewer);
}

} // namespace

void CanvasMouseDown(Viewer& viewer, int button, float x, float y)
{
    BoardModel& model = viewer.model;
    model.PressX = x;
    model.PressY = y;
    model.RubberBandDrawn = false;
    model.PressButton = static_cast<int16_t>(button);
    viewer.PressImage = viewer.canvas.CaptureImage();
    // While the band is drawn, clearing the canvas shows the board as it was at the press.
    if (button == RightButton)
        viewer.canvas.SetBackdrop(&viewer.PressImage);
}

void CanvasMouseMove(Viewer& viewer, int buttons, float x, float y)
{
    BoardModel& model = viewer.model;
    if (buttons == LeftButton) {
        PanBy(viewer, x - model.PointerX, y - model.PointerY);
    } else if (buttons == RightButton) {
        // The band goes to the screen only, never into the persistent image.
        Surface& canvas = viewer.canvas;
        canvas.SetPersistentDrawing(false);
        canvas.ClearDrawing();
        canvas.DrawBox(model.PressX, model.PressY, x, y, RubberBandColour);
        model.RubberBandDrawn = true;
        canvas.SetPersistentDrawing(true);
    }
    model.PointerX = x;
    model.PointerY = y;
}

void CanvasMouseUp(Viewer& viewer, int button, float x, float y)
{
    // While measuring a left click picks a point instead of marking; drags still pan.
    if (button == LeftButton && viewer.measure.active && IsClick(viewer.model, x, y)) {
        MeasureClick(viewer);
        return;
    }
    if (button == LeftButton)
        LeftRelease(viewer, x, y);
    else if (viewer.model.RubberBandDrawn)
        ZoomIntoBand(viewer, x, y);
    else if (viewer.enableRightMouse)
        ShowNetOfNailAtPointer(viewer);
    EndRelease(viewer);
}

void CanvasDoubleClick(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    const float factor = model.PressButton == LeftButton ? 2.0f : 0.5f;
    ZoomAbout(viewer, factor, model.PointerX, model.PointerY);
    model.AfterDoubleClick = true;
    RedrawBoard(viewer);
}

void ShowPartNameClicked(Viewer& viewer)
{
    RedrawBoard(viewer);
}
