#pragma once
// The four find commands. Each clears all marks first, marks what it finds, and brings
// it into view; a find that finds nothing shows no message.
#include "board/board_model.h"
#include <QString>

struct Viewer;

void FindPart(Viewer& viewer);
void FindPin(Viewer& viewer);
void FindNail(Viewer& viewer);
void FindNet(Viewer& viewer);
// Marks every pin named in a space-separated list of pin keys (U1.5); returns "T 12",
// "B 3" for the first pin marked, or an empty text.
QString MarkPins(BoardModel& model, const QString& list);
