// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard 16-colour palette that colour codes index.
#include <QRgb>
#include <array>
#include <cstdint>

inline constexpr std::array<QRgb, 16> Palette{
    qRgb(0, 0, 0),     qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),   qRgb(128, 0, 128),   qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),   qRgb(255, 0, 255),   qRgb(255, 255, 0), qRgb(255, 255, 255),
};

// Codes outside 0..15 never come from the program itself; they draw black.
inline QRgb PaletteColour(int16_t code)
{
    return code >= 0 && code < 16 ? Palette[size_t(code)] : Palette[0];
}

inline constexpr QRgb OutlineRed = qRgb(255, 0, 0);
