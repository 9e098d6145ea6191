// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the routines need besides the model: the surfaces, the dialogs and the state of
// the window's controls that they read or set. Form1 owns one and shows its fields in
// the widgets after every event; a test builds one over image surfaces and scripted
// dialogs, so every routine runs without a screen.
#include "board/board_model.h"
#include "display/file_frame.h"
#include "platform/thread_pool.h"
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class Surface;
class Dialogs;

// Board > Measure: the points picked so far, in file units, so that a pan or a zoom
// between the two clicks leaves the first where it lies on the board.
struct MeasureState {
    bool active = false;
    int picked = 0;
    QPointF first{}, second{};
    QString statusBefore{}; // shown again when the mode ends before it measured
};

struct Viewer {
    Surface& canvas;      // Picture1
    Surface& navigator;   // picNavigate
    Dialogs& dialogs;
    // The threads the routines share out their work on: the bands of a redraw or an
    // export, a big board's points at a zoom or pan, a PNG's rows. QUILLON_THREADS of them.
    ThreadPool threads{};

    BoardModel model{};

    QString sideLabel = QStringLiteral("No image");   // lblTB
    QString statusText{};                             // first panel of stbBar
    bool showPartNames = false;                       // chkShowPartName ticked
    bool showOtherSide = false;                       // Board > Show Other Side checked
    bool enableRightMouse = false;                    // chkEnableRightMouse ticked
    bool navigatorVisible = false;                    // picNavigate shown
    bool commandsEnabled = false;                     // mnuTurn and the other commands usable

    QImage PressImage{};                      // the canvas at the last press
    std::optional<QImage> NavigatorImage{};   // the outline as drawn in the navigator
    QWidget* owner = nullptr;                 // the main window: parent, so owner, of the windows below
    QPointer<QWidget> NailDetailWindow{};     // frmNailDetail, created on first use, owned by its parent
    std::function<void()> showLists{};        // opens the Lists window; the main window sets it
    std::function<void()> showFixtureCheck{}; // opens the Fixture Check window, likewise
    std::function<void()> compareWith{};      // asks for a board to compare with, likewise
    std::function<void()> refillLists{};      // fills the open list windows for a new board, likewise
    // Drawn over the board at each redraw of the canvas, on every band at once, while a
    // window that marks the board is open (the Compare window); it must only read.
    std::function<void(Surface& band, const Viewer& viewer)> drawOver{};

    QString boardName{};                      // the open board's file name, without folder or extension
    FileFrame fileFrame{};                    // taken at each load: the way back to file units
    MeasureState measure{};
};
