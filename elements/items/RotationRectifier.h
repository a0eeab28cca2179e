#pragma once

// The turn of an element as the user reads it: the page turns clockwise, the
// user counts counter-clockwise. 0 stays 0; the mapping is its own inverse.
inline float rectifiedRotation(float degrees)
{
    return degrees == 0 ? 0 : 360 - degrees;
}
