// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small board built by hand over image surfaces and scripted dialogs, in the state a
// load leaves: top side shown, normal colours, empty mark lists, commands enabled.
// The canvas is 400 x 300 pixels at 96 dpi: 6000 x 4500 twips.
#include "display/viewer.h"
#include "platform/image_surface.h"
#include "tests/support/scripted_dialogs.h"

inline PinRecord MakePin(double x, double y, const QString& part, int16_t pin, const QString& net,
                         int16_t layer = 1, const QString& name = {})
{
    return {.x = x,
            .y = y,
            .colour = 7,
            .layer = layer,
            .pin = pin,
            .name = name.isEmpty() ? QString::number(pin) : name,
            .part = part,
            .net = net};
}

inline NailRecord MakeNail(double x, double y, const QString& nail, const QString& net,
                           const QString& type = QStringLiteral("T1"),
                           const QString& grid = QStringLiteral("A1"))
{
    return {.x = x, .y = y, .colour = 7, .nail = nail, .type = type, .grid = grid, .netName = net};
}

inline PartBox MakeBox(double x1, double y1, double x2, double y2, const QString& name)
{
    return {.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = 8, .name = name};
}

struct TestBoard {
    QWidget mainWindow; // stands for the main window: parent, and owner, of the net list window
    ImageSurface canvas{400, 300};
    ImageSurface navigator{100, 80};
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};
    BoardModel& model = viewer.model;

    // BoardScale 1300 makes the marker size m exactly 10 twips. Every array holds one
    // default element until a test fills it, as after a load of empty tables.
    TestBoard()
    {
        model.ShowingTop = true;
        model.RotationFlag = true;
        model.BoardScale = 1300;
        model.BoardWidth = 4;
        model.BoardHeight = 3;
        model.SpanX = 6;
        model.SpanY = 4.5;
        model.CentreX = 3000;
        model.CentreY = 2250;
        model.Outline = {{500, 500, 0, 0}, {5500, 500, 0, 0}, {5500, 4000, 0, 0}, {500, 4000, 0, 0}};
        model.TopPins = {PinRecord{}};
        model.BottomPins = {PinRecord{}};
        model.TopParts = {PartBox{}};
        model.BottomParts = {PartBox{}};
        model.TopNails = {NailRecord{}};
        model.BottomNails = {NailRecord{}};
        viewer.commandsEnabled = true;
        viewer.navigatorVisible = true;
        viewer.owner = &mainWindow;
    }
};
