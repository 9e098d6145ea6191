// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's drawing passed on to another surface in the colours of paper: the outline
// and every item in its normal colour drawn dark, marks kept in their own colours. The
// target itself draws on white with dark labels (PaperLook).
#include "board/board_model.h"
#include "display/forwarding_surface.h"

class PaperSurface : public ForwardingSurface
{
public:
    // The model's normal colours (PinColour, PartColour) are the ones drawn dark.
    PaperSurface(Surface& target, const BoardModel& model);

    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour = std::nullopt) override;
    void DrawCircle(float x, float y, float radius, QRgb colour) override;
    void BeginLayer(const QString& name) override;
    // The paper's ink of the colour, faded towards the white page.
    QRgb Faded(QRgb colour) const override;

private:
    QRgb Ink(QRgb colour) const;

    QRgb normalPin_, normalPart_;
    bool outline_ = false;
};
