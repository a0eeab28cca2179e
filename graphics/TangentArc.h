#pragma once

#include <QPainterPath>
#include <QPointF>

// Rounds the corner at `corner` on the way from the path's current point
// towards `toward`: a line from the current point to where a circle of
// `radius` touches the line towards the corner, then the arc round to where
// it touches the line from the corner towards `toward`. QPainterPath has
// arcs by bounding box only; every rounded corner in the program goes
// through here so they all round alike.
//
// Degenerate corners (radius 0, a point on the corner, the three points in a
// line) give a line to the corner, as a corner without room to round. An
// empty path starts at the corner.
void appendArcFromPoint(QPainterPath &path, const QPointF &corner, const QPointF &toward, qreal radius);
