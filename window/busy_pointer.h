// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy pointer for as long as the object lives; the normal pointer comes back
// however the scope is left.
#include <QApplication>

class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { Restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Early, before a message the user must read with the normal pointer.
    void Restore()
    {
        if (active_) {
            active_ = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    bool active_ = true;
};
