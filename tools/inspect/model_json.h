// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole model as JSON: every array with every field under its model name, the
// scalars under theirs, and the loader's messages in order. Numbers are written in the
// shortest form that reads back to the same value.
#include "board/board_model.h"
#include <QByteArray>
#include <QStringList>

struct InspectRun {
    QString path;
    float W = 0, H = 0;
    float panX = 0, panY = 0;
    QStringList messages;
};

QByteArray ModelJson(const BoardModel& model, const InspectRun& run);
// A short account for people: row counts, extents, scale, centre, spans, messages.
QByteArray ModelSummary(const BoardModel& model, const InspectRun& run);
// A text as a JSON string, quotes included.
QByteArray JsonString(const QString& text);
// Texts as a JSON array of strings.
QByteArray JsonStrings(const QStringList& texts);
// The shortest text that reads back as exactly this value.
QByteArray ExactNumber(double value);
QByteArray ExactNumber(float value);
