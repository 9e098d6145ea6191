// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_dialogs.h"
#include "search/find_dialog.h"
#include "window/form1.h"
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    // Ties the windows to the installed desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("quillon"));

    QtDialogs dialogs(RunFindDialog);
    Form1 form(dialogs, QApplication::arguments());
    dialogs.SetOwner(&form);
    form.showMaximized();
    // Without a window manager (a bare X server) nothing would ever activate the window,
    // and the board named on the command line opens at the first activation.
    form.activateWindow();
    return app.exec();
}
