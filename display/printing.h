// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Print: the outline and the part boxes of the side shown, at a size the user
// types in printer twips per canvas twip.
#include "board/board_model.h"
#include "display/print_page.h"
#include <functional>
#include <memory>

struct Viewer;

// A fresh page of the printer, or nullptr when there is no printer to print on.
using PrintPageFactory = std::function<std::unique_ptr<PrintPage>()>;

void PrintOutline(PrintPage& page, const BoardModel& model, float s);
void PrintParts(PrintPage& page, const BoardModel& model, float s);
// Asks for the size and prints one page. Nothing is printed when the user cancels, when
// no board is loaded, when the answer is not a positive number or when there is no
// printer; the last three say so in a message.
void PrintCommand(Viewer& viewer, const PrintPageFactory& newPage);
