#pragma once

#include "graphics/Region.h"

#include <QPainterPath>
#include <QRegion>

// The whole pixels a path covers, for hit tests: each flattened subpath with
// its coordinates truncated toward zero, filled even-odd, and the subpaths
// united.
QRegion copyRegionFromBezierPath(const QPainterPath &path);

// The same coverage as a float region, to test against rectangles and other
// regions.
Region copyShapeFromBezierPath(const QPainterPath &path);
