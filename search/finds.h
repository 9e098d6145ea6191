// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four find commands. Each clears all marks first, marks what it finds, and brings
// it into view; a find that finds nothing shows no message.
#include "board/board_model.h"
#include <QString>
#include <QStringList>

struct Viewer;

void FindPart(Viewer& viewer);
void FindPin(Viewer& viewer);
void FindNail(Viewer& viewer);
void FindNet(Viewer& viewer);

// What the finds do once they have their keys, compared exactly as given (the commands
// above trim and upper-case what was typed; a list of the board's own names does not).
// The part named `name`, after marking the pins of `pinKeys` (as MarkPins takes them).
void FindPartNamed(Viewer& viewer, const QString& name, const QString& pinKeys = {});
// Up to three nail names; each name missing from the three counts as a blank field.
void FindNailsNamed(Viewer& viewer, const QStringList& names);
// What the Nail find does with the first nail it marked: tells it in the status bar, then
// turns the board to its side, zooms and centres it, and redraws.
void ShowFoundNail(Viewer& viewer, bool top, size_t index);
// What the Pin find does with the first pin it marked: tells it in the status bar, then
// turns the board to its side, zooms and centres it, and redraws.
void ShowFoundPin(Viewer& viewer, bool top, size_t index);
// Every pin and nail on `net`; an empty net changes nothing.
void FindNetNamed(Viewer& viewer, const QString& net);
// Marks every pin named in a space-separated list of pin keys (U1.5); returns "T 12",
// "B 3" for the first pin marked, or an empty text.
QString MarkPins(BoardModel& model, const QString& list);
