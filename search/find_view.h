// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every successful find does last: show the hit's side, zoom to the find span and
// centre the hit.
#include <QString>
#include <functional>

struct BoardModel;
struct Viewer;

// Turns the board when the hit lies on the side not shown, zooms about the canvas origin
// until BoardScale is FindSpan, then pans the point that position() reads (after the zoom,
// from the side now shown) to the canvas centre; the pan redraws.
void BringHitIntoView(Viewer& viewer, bool hitOnTop,
                      const std::function<void(double& x, double& y)>& position);

// The text without the spaces (U+0020 only) at its ends; tabs and other blanks stay.
QString TrimmedOfSpaces(const QString& text);
// What the user typed, as the finds compare it: trimmed of spaces and upper-cased.
QString Normalised(const QString& typed);
