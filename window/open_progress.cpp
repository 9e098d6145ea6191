// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/open_progress.h"

#include "platform/load_error.h"
#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <climits>

namespace {

// An open this long shows its bar; a shorter one would only flash it.
constexpr qint64 kBarAfterMs = 500;
// How often the window's events are handled: often enough to paint smoothly and answer
// Esc at once, seldom enough to cost the load nothing.
constexpr qint64 kEventsEveryMs = 15;

// What the user does to the window, as against what the window system tells it.
bool IsUserInput(const QEvent* event)
{
    if (event->isInputEvent())
        return true;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

OpenProgress::OpenProgress(QProgressBar* bar) : bar_(bar)
{
    bar_->setRange(0, 1);
    bar_->setValue(0);
    sinceStart_.start();
    sinceEvents_.start();
    // Installed last, it sees each event before the window's own key preview does.
    qApp->installEventFilter(this);
}

OpenProgress::~OpenProgress()
{
    qApp->removeEventFilter(this);
    bar_->hide();
}

void OpenProgress::Watch(const PagesRead& pages)
{
    if (pages.total > 0) {
        // The bar counts in ints; a board of more pages than that is scaled down.
        const int shift = pages.total > uint32_t(INT_MAX) ? 1 : 0;
        bar_->setRange(0, int(pages.total >> shift));
        bar_->setValue(int(pages.read >> shift));
    }
    if (bar_->isHidden() && sinceStart_.elapsed() >= kBarAfterMs)
        bar_->show();
    if (sinceEvents_.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    if (cancelled_)
        throw LoadCancelled();
}

bool OpenProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == bar_->window()) {
        cancelled_ = true; // the window closes, and the program ends with it
        return false;
    }
    // A message box of the load: Qt keeps it modal, and it takes its keys and clicks.
    if (!IsUserInput(event) || QApplication::activeModalWidget())
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancelled_ = true;
    return true;
}
