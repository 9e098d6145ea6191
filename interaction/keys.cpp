#include "interaction/keys.h"

#include "display/renderer.h"
#include "display/surface.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "interaction/marks.h"
#include "search/finds.h"
#include <QKeyEvent>

namespace {

enum VirtualKey : int {
    VkSpace = 32,
    VkEscape = 27,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkAdd = 107,      // keypad +
    VkSubtract = 109, // keypad -
    VkF3 = 114,
    VkOemPlus = 187,  // the = / + key of the main keyboard
    VkOemMinus = 189, // the - / _ key of the main keyboard
};

} // namespace

int VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    switch (key) {
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Space:
        return VkSpace;
    case Qt::Key_Escape:
        return VkEscape;
    case Qt::Key_F3:
        return VkF3;
    // Shift turns the = key into + and the - key into _: still the same physical keys.
    case Qt::Key_Equal:
        return VkOemPlus;
    case Qt::Key_Plus:
        return keypad ? VkAdd : VkOemPlus;
    case Qt::Key_Minus:
        return keypad ? VkSubtract : VkOemMinus;
    case Qt::Key_Underscore:
        return VkOemMinus;
    default:
        return 0;
    }
}

void FormKeyDown(Viewer& viewer, int keyCode)
{
    if (!viewer.commandsEnabled)
        return;
    const float w = viewer.canvas.Width();
    const float h = viewer.canvas.Height();
    switch (keyCode) {
    case VkLeft:
        PanBy(viewer, w / 10, 0);
        break;
    case VkUp:
        PanBy(viewer, 0, h / 10);
        break;
    case VkRight:
        PanBy(viewer, w * -1 / 10, 0);
        break;
    case VkDown:
        PanBy(viewer, 0, h * -1 / 10);
        break;
    case VkOemPlus:
        ZoomIn(viewer);
        break;
    case VkOemMinus:
        ZoomOut(viewer);
        break;
    case VkSpace:
        TurnCommand(viewer);
        break;
    case VkEscape:
        ClearPinAndNailMarks(viewer.model);
        ClearPartMarks(viewer.model);
        RedrawBoard(viewer);
        break;
    case 'A':
        FindNail(viewer);
        break;
    case 'C':
        FindPart(viewer);
        break;
    case 'L':
        if (viewer.showLists)
            viewer.showLists();
        break;
    case 'N':
        FindNet(viewer);
        break;
    case 'P':
        FindPin(viewer);
        break;
    case 'R':
        RotateCommand(viewer);
        break;
    case 'Z':
        ZoomToFit(viewer);
        break;
    case VkF3:
        viewer.navigatorVisible = !viewer.navigatorVisible;
        break;
    default:
        break;
    }
}
