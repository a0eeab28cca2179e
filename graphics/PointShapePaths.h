#pragma once

#include "graphics/PlaneGeometry.h"

#include <QPainterPath>

// The element outlines laid on an element's eight handle points, which may be
// rotated: each lands on the points whatever the turn.

// The polygon through the corners 0, 2, 4, 6.
QPainterPath pathWithPoints(const HandlePoints &points);

// The polygon through the edge middles 1, 3, 5, 7.
QPainterPath diamondPathWithPoints(const HandlePoints &points);

// The corners rounded with `radius`, limited to half the shorter side; a flat
// element gives square corners through its points.
QPainterPath roundRectPathWithPoints(const HandlePoints &points, qreal radius);

// A star as `starPathInRect` sized by the shorter side, turned with the
// element about its centre.
QPainterPath starPathWithPoints(const HandlePoints &points, int pointCount, qreal concavity);

QPainterPath heartPathWithPoints(const HandlePoints &points);
QPainterPath ovalPathWithPoints(const HandlePoints &points);
