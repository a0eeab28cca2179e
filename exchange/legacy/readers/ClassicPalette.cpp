/*
 * Computes a palette colour from its index by arithmetic, with a small table only for the ramps.
 * Indexes outside both the cube and the ramps, negative ones included, give black.
 */
#include "exchange/legacy/readers/ClassicPalette.h"

#include <array>

namespace {

constexpr int CubeColours = 215;
constexpr int RampLength = 10;
constexpr std::array<int, RampLength> RampLevels = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

} // namespace

QRgb classicPaletteColour(int index)
{
    if (index >= 0 && index < CubeColours) {
        // Step 0 is 255 and step 5 is 0. Index 214 has steps 5, 5 and 4, giving (0, 0, 51).
        const auto level = [](int step) { return (5 - step) * 0x33; };
        return qRgb(level(index / 36), level(index / 6 % 6), level(index % 6));
    }
    if (index >= CubeColours && index < CubeColours + 4 * RampLength) {
        // Index 230 lies 15 into the ramps: ramp 1, entry 5, a green of 0x77.
        const int ramp = (index - CubeColours) / RampLength;
        const int level = RampLevels[(index - CubeColours) % RampLength];
        switch (ramp) {
        case 0:
            return qRgb(level, 0, 0);
        case 1:
            return qRgb(0, level, 0);
        case 2:
            return qRgb(0, 0, level);
        default:
            return qRgb(level, level, level);
        }
    }
    return qRgb(0, 0, 0);
}
