#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRegion>

// A set of axis-aligned rectangles with float coordinates: day cells, event
// frames and text obstacles sit on half points, which QRegion's whole
// numbers cannot hold.
//
// The region is kept in one canonical form: horizontal bands from top to
// bottom, each a sorted list of disjoint spans that do not touch, and no two
// touching bands with the same spans. So two regions covering the same
// points are equal, and a region whose rectangles together make one
// rectangle is rectangular. Operations cost time in proportion to the
// rectangles of both operands times their bands, which suits the few dozen
// rectangles of a day cell or a text container.
//
// A point on a rectangle's left or top edge is inside it, one on its right
// or bottom edge is not, so touching rectangles share no point. Rectangles
// without area (and any with a coordinate that is not finite) add nothing.
class Region
{
public:
    Region() = default;
    explicit Region(const QRectF &rect);

    // The union of the rectangles, which may overlap.
    static Region fromRects(const QList<QRectF> &rects);
    static Region fromRegion(const QRegion &region);

    bool isEmpty() const { return m_bands.isEmpty(); }
    // Exactly one rectangle; an empty region is not rectangular.
    bool isRectangular() const;
    // The smallest rectangle holding the region; a null rectangle when empty.
    QRectF bounds() const;
    bool contains(const QPointF &point) const;
    // Whether every point of a rectangle with area is in the region.
    bool contains(const QRectF &rect) const;
    // The bounds of the part of the region inside `rect`, a null rectangle
    // when none; the same as intersecting with the rectangle, without making
    // the intersection.
    QRectF boundsWithin(const QRectF &rect) const;
    // The widest rectangles from `top` to `bottom` that lie wholly in the
    // region, left to right: where every point of the band is covered.
    QList<QRectF> rectsSpanning(qreal top, qreal bottom) const;

    Region united(const Region &other) const;
    Region subtracted(const Region &other) const;
    Region intersected(const Region &other) const;
    Region translated(const QPointF &offset) const;

    // The region as disjoint rectangles, top to bottom and left to right.
    QList<QRectF> rects() const;

    bool operator==(const Region &other) const = default;

private:
    struct Span
    {
        qreal left;
        qreal right;
        bool operator==(const Span &other) const = default;
    };
    using Spans = QList<Span>;
    struct Band
    {
        qreal top;
        qreal bottom;
        Spans spans;
        bool operator==(const Band &other) const = default;
    };
    enum class Operation {
        Union,
        Difference,
        Intersection,
    };

    static Spans combinedSpans(const Spans &first, const Spans &second, Operation operation);
    Region combined(const Region &other, Operation operation) const;
    void appendBand(qreal top, qreal bottom, Spans spans);

    QList<Band> m_bands;
};
