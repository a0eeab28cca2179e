#pragma once

#include <QPointF>
#include <QRectF>

// Places on the page view as the screen shows them: logical pixels of the
// view, whose origin is the page's top-left corner at every zoom. Page
// points and view points differ by the zoom, so they get types of their own
// and cross only through PageZoom.

struct ViewPoint
{
    QPointF value;
};

struct ViewRect
{
    QRectF value;
};
