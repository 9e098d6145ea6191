// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board > Measure: the distance between two points picked with left clicks, in the
// board file's units and along its axes, whatever the view.
#include <QPointF>
#include <QString>

struct BoardModel;
struct Viewer;

// Starts the mode, or starts it over; the next two left clicks pick the points. On a
// board whose points all lie at one place the status bar says there is nothing to measure.
void MeasureCommand(Viewer& viewer);
// A left click at (PressX, PressY) while measuring: picks the point, snapped to the
// centre of the nearest pin or nail of the side shown within a marker's reach; the
// second pick shows the distance and draws the line, screen only; a third click ends
// the mode. Redraws.
void MeasureClick(Viewer& viewer);
// Esc while measuring: ends the mode, marks untouched; redraws.
void EndMeasure(Viewer& viewer);

// The point a click at (x, y) picks, in canvas twips.
QPointF MeasureSnap(const BoardModel& model, double x, double y);
// "dX:... dY:... Distance:..." from first to second, file units, decimals places each.
QString MeasureText(QPointF first, QPointF second, int decimals);
