// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/find_view.h"

#include "display/surface.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include <algorithm>
#include <iterator>

// Brings a hit to the canvas centre and trims typed names for comparison. The position is asked
// for last, since the turn and the zoom both move it; a FindSpan of 6000 at a BoardScale of 1500
// gives the zoom factor 4.
void BringHitIntoView(Viewer& viewer, bool hitOnTop,
                      const std::function<void(double& x, double& y)>& position)
{
    BoardModel& model = viewer.model;
    if (hitOnTop != model.ShowingTop)
        TurnBoard(viewer);
    const double factor = static_cast<double>(model.FindSpan) / model.BoardScale;
    ZoomAbout(viewer, static_cast<float>(factor), 0, 0);
    double x = 0, y = 0;
    position(x, y);
    const double w = viewer.canvas.Width();
    const double h = viewer.canvas.Height();
    PanBy(viewer, static_cast<float>(w / 2 - x), static_cast<float>(h / 2 - y));
}

QString TrimmedOfSpaces(const QString& text)
{
    const auto isSpace = [](QChar c) { return c == QLatin1Char(' '); };
    const auto first = std::find_if_not(text.cbegin(), text.cend(), isSpace);
    // The backward scan stops at `first`, so a text of spaces alone gives length 0; scanning on to
    // the front would make the length negative.
    const auto last = std::find_if_not(text.crbegin(), std::make_reverse_iterator(first), isSpace).base();
    return QString(first, last - first);
}

QString Normalised(const QString& typed)
{
    return TrimmedOfSpaces(typed).toUpper();
}
