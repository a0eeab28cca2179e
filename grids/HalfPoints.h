#pragma once

#include <algorithm>
#include <cmath>

// Cells, bands and event frames sit on half points and are a point shorter
// than their slot, so that a one-point line round them lands on whole
// pixels and stays inside the slot.

// Half a point in from the floor of the coordinate.
template<class Real>
Real halfPoint(Real coordinate)
{
    return std::floor(coordinate) + Real(0.5);
}

// A whole number of points, one less; lengths below a point keep what they
// have, and none is negative.
template<class Real>
Real shrunk(Real length)
{
    const Real whole = std::floor(length);
    return std::max(whole < 1 ? whole : whole - 1, Real(0));
}
