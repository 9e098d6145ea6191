// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/snapshot/window_picture.h"
#include "tools/snapshot/command_line_dialogs.h"
#include "window/form1.h"
#include <QApplication>
#include <QSaveFile>

// Opens the board in a real main window and saves a grab of it as PNG. The window is sized and
// shown before the board is opened, and pending events are run after each of these steps so that
// the grab shows their outcome.
int WriteWindowPicture(const QString& board, const QString& out, QSize size)
{
    CommandLineDialogs dialogs;
    Form1 form(dialogs, {QApplication::applicationFilePath()}, 96);
    form.resize(size);
    form.show();
    QApplication::processEvents();
    form.OpenBoard(board);
    QApplication::processEvents();
    // OpenBoard's outcome is read from this flag.
    if (!form.viewer().commandsEnabled) {
        std::fprintf(stderr, "quillon-snapshot: the board was not opened\n");
        return 1;
    }
    QSaveFile file(out);
    // The file is replaced only if all three steps succeed.
    if (!file.open(QIODevice::WriteOnly) || !form.grab().save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "quillon-snapshot: cannot write \"%s\": %s\n", qPrintable(out),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
