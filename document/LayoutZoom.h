#pragma once

#include <array>

// The zoom of a layout's pages, in percent of actual size: the steps the
// zoom commands go through, and what a distance on the zoomed view is on the
// page.

inline constexpr std::array<double, 10> LayoutZoomSteps{10, 25, 50, 75, 100, 125, 150, 175, 200, 400};

bool canZoomIn(double scale);
bool canZoomOut(double scale);
// The next step above, or below, the scale; a scale beyond the last step in
// that direction stays as it is.
double zoomedIn(double scale);
double zoomedOut(double scale);
// `delta` points on the view at `scale` percent, in page points. A scale that
// is no positive number (a damaged document) counts as actual size.
double scaledDelta(double delta, double scale);
