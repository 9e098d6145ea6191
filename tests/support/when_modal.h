// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acts on the modal window once it is up, from inside its own event loop. A window the
// act leaves open is closed, so no test waits on it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void WhenModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModal(act);
            return;
        }
        act(modal);
        if (modal->isVisible())
            modal->close();
    });
}
