// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_icon.h"

// Offers Qt one PNG per size, so small icons need not be shrunk from large ones.
QIcon QuillonWindowIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/quillon/icons/quillon-%1.png").arg(size), QSize(size, size));
    return icon;
}
