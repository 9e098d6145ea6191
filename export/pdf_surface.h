// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface drawn as one PDF page of the canvas's size: vectors with lines one canvas
// pixel wide, labels as text a reader can select and search. Shapes wholly off the page
// are left out, as the canvas's edge cuts them away.
//
// A quarter of a million shapes make a page of tens of megabytes, which the writer then
// compresses: the page is kept small. Shapes drawn one after another in one colour go
// out as one path stroked once, and every coordinate lies on a grid of a tenth of a twip,
// so that it is written as a whole number.
#include "export/file_surface.h"
#include "export/picture_look.h"
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <vector>

class QIODevice;

class PdfSurface : public FileSurface
{
public:
    PdfSurface(QIODevice& device, float width, float height, float twipsPerPixel, const PictureLook& look);

    // Ends the page and the document; false when the painter could not write it.
    bool Finish();

    void ClearDrawing() override;
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;

private:
    // The shapes waiting in colour go out before a shape of another colour.
    void UseColour(QRgb colour);
    void Stroke();
    void UsePen(QRgb colour);
    bool Off(double x1, double y1, double x2, double y2) const;

    QPdfWriter writer_;
    QPainter painter_;
    PictureLook look_;
    QFont font_;
    double ascent_ = 0; // painter units from a label's top to its baseline
    std::optional<QRgb> pen_;
    float currentX_ = 0, currentY_ = 0;
    // The shapes not yet stroked, all in one colour, and where the last line among them
    // ended when it was the last shape.
    QRgb colour_ = 0;
    QPainterPath path_;
    std::vector<QRectF> boxes_;
    std::optional<QPointF> lineEnd_;
};
