// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>

// The program's logo, 900 x 133 pixels, drawn here so that no picture file has to travel
// with the program. Painted on the empty canvas, in the main window's corner and in About.
QImage QuillonLogo();
// The small square picture the windows show in their title bars.
QImage QuillonIcon(int size = 64);
