// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Surface written as an SVG document: one group per layer of the board ("outline",
// "pins", "parts", "nails", and "labels" last, over them all), one element per item drawn,
// user units in twips with the canvas's size in pixels. Lines that run on from one to the
// next in one colour become one polyline, or a polygon once they close: a nail's four
// sides are one <polygon>. Shapes wholly off the canvas are left out, as the canvas cuts
// them away. Board texts are written escaped; characters XML cannot hold become U+FFFD.
#include "export/file_surface.h"
#include "export/picture_look.h"
#include <QXmlStreamWriter>
#include <vector>

class QIODevice;

class SvgSurface : public FileSurface
{
public:
    // width, height: the canvas in twips; boardScale: twips per board unit, kept on the
    // root as data-board-scale so board units can be recovered.
    SvgSurface(QIODevice& device, float width, float height, float twipsPerPixel, int boardScale,
               const PictureLook& look);

    // Ends the open layer, writes the labels and ends the document.
    void Finish();

    void ClearDrawing() override;
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void DrawText(const QString& text) override;
    void BeginLayer(const QString& name) override;

private:
    struct Label {
        float x, y;
        QString text;
    };
    void EndChain();
    void EndLayer();
    bool Off(double x1, double y1, double x2, double y2) const;

    QXmlStreamWriter xml_;
    PictureLook look_;
    QFont pixelFont_;  // the canvas's font at its size in canvas pixels
    float ascent_ = 0; // twips from a label's top to its baseline
    bool layerOpen_ = false;
    float currentX_ = 0, currentY_ = 0;
    std::vector<float> chain_; // x, y of the points of lines running on from each other
    QRgb chainColour_ = 0;
    std::vector<Label> labels_;
};
