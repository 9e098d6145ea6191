// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window does while a board opens. The window goes on handling its own events,
// so it paints, resizes and follows the screen; once the open has taken half a second a
// bar in the status bar shows how far the reader has come; Esc calls the open off.
//
// Every other key, click, wheel turn or drop is dropped until the open ends, not kept
// for later: each was aimed at the board on screen, and played back after the open it
// would act on a board the user has not yet seen (a click marks whatever lies there on
// the new board, a letter opens a find on it). So no command runs inside an open. The
// load's own message boxes are modal and take their input as usual.
#include "platform/reader_stream.h"
#include <QElapsedTimer>
#include <QObject>

class QProgressBar;

class OpenProgress : public QObject
{
public:
    // bar: hidden, in the status bar of the window whose open this is.
    explicit OpenProgress(QProgressBar* bar);
    ~OpenProgress() override;
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    // The load's watch: shows the pages read, lets the window handle its events, and
    // throws LoadCancelled once Esc has been pressed or the window closed.
    void Watch(const PagesRead& pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* bar_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceEvents_;
    bool cancelled_ = false;
};
