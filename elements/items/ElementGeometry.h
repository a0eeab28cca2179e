#pragma once

#include "graphics/PlaneGeometry.h"
#include "platform/values/NestingCounter.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

class DisplayItem;
template<class Entity, class T>
class Attribute;

// Where a page element stands: its eight base points in page coordinates
// (the corners 0, 2, 4, 6 set by the user, the edge middles 1, 3, 5, 7
// derived from them, clockwise from the top-left corner of the unrotated
// element), the same points turned by the element's rotation about its centre
// as the page shows them, their bounds, and the outline of the element's frame
// shape through them.
//
// Three nesting counters hold back the middle points, the turned points and
// the outline while a caller changes several coordinates, so that each is
// worked out once at the end rather than after every coordinate.
class ElementGeometry
{
public:
    // The stored attributes of one coordinate of the eight points.
    using PointKey = Attribute<DisplayItem, float>;
    using PointKeys = std::array<const PointKey *, 8>;

    enum class PathCreation {
        WhenPointsMove,
        Always,
    };

    explicit ElementGeometry(DisplayItem &item);
    ElementGeometry(const ElementGeometry &) = delete;
    ElementGeometry &operator=(const ElementGeometry &) = delete;

    // Base points. An index outside 0-7 is logged, reads as zero and
    // changes nothing. Setting a corner coordinate makes the middle points
    // again; a middle point read before it was ever made is made first.
    QPointF basePoint(int index) const;
    void setBasePoint(const QPointF &point, int index);
    float basePointXf(int index) const;
    float basePointYf(int index) const;
    void setBasePointXf(float x, int index);
    void setBasePointYf(float y, int index);
    HandlePoints basePoints() const;
    // Each middle point on a half point: the crossing of the diagonals
    // floored, plus 0.5, in the direction the edge runs.
    void makeMiddleBasePoints();
    // Where the diagonals cross, from the unrotated points, so that turning
    // the element does not move it; the zero point for a flat element.
    QPointF centerPoint() const;

    // The turned points, their bounds (and those grown by 5 on every side for
    // hit tests), and the points the outline goes through. The outline is
    // dropped when a turned point moves, or always when asked.
    void calcVisPoints(PathCreation creation = PathCreation::WhenPointsMove);
    const HandlePoints &visPoints() const { return m_visPoints; }
    const HandlePoints &pathBasePoints() const { return m_pathBasePoints; }
    const HandlePoints &pathVisPoints() const { return m_pathVisPoints; }
    QRectF visBounds() const { return m_visBounds; }
    QRectF visTestBounds() const { return m_visTestBounds; }
    // The number (0-7) of the turned point with the smallest or largest x or
    // y; the lower number wins a tie.
    int minXVisPoint() const;
    int maxXVisPoint() const;
    int minYVisPoint() const;
    int maxYVisPoint() const;

    // The frame shape's outline through the turned points, made on first
    // request; empty while outlines are held back and none was made.
    const QPainterPath &visPath();
    // The outline no longer fits the element: dropped, and the element redrawn.
    void clearVisPath();

    // The element's own unrotated frame turned about its centre onto the page.
    QTransform displayTransform() const;

    [[nodiscard]] NestingCounter::Scope suppressingMiddleBasePointGen() { return m_suppressMiddleBasePointGen.raised(); }
    [[nodiscard]] NestingCounter::Scope suppressingPointGen() { return m_suppressPointGen.raised(); }
    [[nodiscard]] NestingCounter::Scope suppressingPathGen() { return m_suppressPathGen.raised(); }

private:
    float coordinate(const PointKeys &keys, int index) const;
    void makeVisPath();
    int visPointIndex(bool (*better)(qreal candidate, qreal best), qreal (*coordinate)(const QPointF &)) const;

    DisplayItem &m_item;
    HandlePoints m_visPoints{};
    HandlePoints m_pathBasePoints{};
    HandlePoints m_pathVisPoints{};
    QRectF m_visBounds;
    QRectF m_visTestBounds;
    QPainterPath m_visPath;
    bool m_hasVisPath = false;
    NestingCounter m_suppressMiddleBasePointGen;
    NestingCounter m_suppressPointGen;
    NestingCounter m_suppressPathGen;
};
