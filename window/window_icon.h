// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, as the desktop shows it beside the installed program: the PNGs
// rendered from packaging/quillon.svg, built into the program.
#include <QIcon>

QIcon QuillonWindowIcon();
