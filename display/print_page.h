// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One printed page: lines and boxes in twips from the top-left corner of the printable
// area. Nothing reaches the printer until EndPrintJob; a page dropped before that prints
// nothing.
#include <QRgb>

class PrintPage {
public:
    virtual ~PrintPage() = default;
    virtual void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) = 0;
    virtual void DrawBox(float x1, float y1, float x2, float y2, QRgb colour) = 0;
    // Finishes the page and sends the job; false when the printer refused it.
    virtual bool EndPrintJob() = 0;
};
