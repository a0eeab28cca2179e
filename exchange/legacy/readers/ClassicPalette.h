#pragma once

#include <QRgb>

// The classic 256-colour system palette, computed rather than copied: a
// 6 x 6 x 6 colour cube from white down (indexes 0 ... 214), ramps of red,
// green, blue and grey without the cube's levels (215 ... 254), and black.
QRgb classicPaletteColour(int index);
