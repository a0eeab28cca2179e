#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

// An element's eight handle points in handle order, clockwise from the
// top-left corner before rotation: 0, 2, 4, 6 the corners, 1, 3, 5, 7 the
// middles of the edges 0-2, 2-4, 4-6, 6-0.
using HandlePoints = std::array<QPointF, 8>;

// Where the crossing of two lines lies relative to their segments. The values
// are the codes the geometry has always reported; callers compare against them.
enum class SegmentCrossing : int {
    Parallel = 0, // no single crossing: parallel, coincident or degenerate lines
    OnFirstOnly = 1,
    OnSecondOnly = 2,
    OnBoth = 3,
    OnNeither = 4,
};

// The crossing of line AB with line CD, and (when `crossing` is given) whether
// it lies on segment AB and on segment CD. A crossing at a segment's start
// counts as off it, one at its end as on it, so a path of joined segments
// reports a shared corner once. Parallel lines give the zero point.
QPointF lineIntersection(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
                         SegmentCrossing *crossing = nullptr);

// The direction of the edge from point 0 to point 2, in degrees.
qreal handleEdgeAngle(const HandlePoints &points);

// The crossing of the diagonals 0-4 and 2-6 (the zero point for a flat element).
QPointF handleCenter(const HandlePoints &points);

// Lays the points flat: q maps to R(-angle)(q + c) - c, a turn by minus the
// edge angle about the point -c rather than about the centre c. The pivot is
// odd but long established: rectangles stored from it and the shapes laid
// back with `unrectifyingTransform` depend on it, and the two must pair.
QTransform rectifyingTransform(const HandlePoints &points);

// The exact inverse of `rectifyingTransform`: a shape built in the rectified
// rectangle and mapped through it lands on the points.
QTransform unrectifyingTransform(const HandlePoints &points);

// The bounding box of the points laid flat by `rectifyingTransform`. Its size
// is the element's unrotated size; its position carries the pivot's shift.
QRectF rectifedRectFromPoints(const HandlePoints &points);

// `rect` grown by `by` on every side (shrunk for a negative `by`).
QRectF grownBy(const QRectF &rect, qreal by);
