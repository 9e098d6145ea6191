// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/keys.h"

#include "board/marks.h"
#include "display/other_side.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "interaction/measure.h"
#include "search/finds.h"
#include <QKeyEvent>
#include <string_view>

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

// The letter a US keyboard prints on a key, from the key code X11 and Wayland report
// (the evdev code + 8); 0 off the three letter rows.
int UsLetterAt(quint32 scanCode)
{
    static constexpr struct {
        quint32 first;
        std::string_view letters;
    } Rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& row : Rows)
        if (scanCode >= row.first && scanCode - row.first < row.letters.size())
            return row.letters[scanCode - row.first];
    return 0;
}

// The letter a key types: its text, or the key itself when a modifier hides the text.
QChar TypedLetter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (!text.isEmpty() && text.front().isLetter())
        return text.front();
    const int key = event.key();
    if (key > 0 && key <= 0xFFFF && QChar(char16_t(key)).isLetter())
        return QChar(char16_t(key));
    return {};
}

} // namespace

int VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // A Latin layout (AZERTY and QWERTZ too) goes by the letter typed. A layout of another
    // script types no Latin letter: its user finds the commands on the US keys' places.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    const QChar letter = TypedLetter(event);
    if (!letter.isNull() && letter.script() != QChar::Script_Latin)
        if (const int usLetter = UsLetterAt(event.nativeScanCode()))
            return usLetter;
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
        // While measuring, Esc only ends the mode: the marks of a find stay.
        if (viewer.measure.active) {
            EndMeasure(viewer);
            break;
        }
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
    case 'D':
        if (viewer.compareWith)
            viewer.compareWith();
        break;
    case 'K':
        if (viewer.showFixtureCheck)
            viewer.showFixtureCheck();
        break;
    case 'L':
        if (viewer.showLists)
            viewer.showLists();
        break;
    case 'M':
        MeasureCommand(viewer);
        break;
    case 'N':
        FindNet(viewer);
        break;
    case 'O':
        ShowOtherSide(viewer, !viewer.showOtherSide);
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
