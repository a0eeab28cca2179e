#include "document/LayoutZoom.h"

#include <algorithm>
#include <cmath>

bool canZoomIn(double scale)
{
    return scale < LayoutZoomSteps.back();
}

bool canZoomOut(double scale)
{
    return scale > LayoutZoomSteps.front();
}

double zoomedIn(double scale)
{
    const auto step = std::upper_bound(LayoutZoomSteps.cbegin(), LayoutZoomSteps.cend(), scale);
    return step == LayoutZoomSteps.cend() ? scale : *step;
}

double zoomedOut(double scale)
{
    const auto step = std::lower_bound(LayoutZoomSteps.cbegin(), LayoutZoomSteps.cend(), scale);
    return step == LayoutZoomSteps.cbegin() ? scale : *(step - 1);
}

double scaledDelta(double delta, double scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        return delta;
    return delta * 100 / scale;
}
