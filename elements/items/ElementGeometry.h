#pragma once

#include "graphics/PlaneGeometry.h"
#include "graphics/Region.h"
#include "platform/values/NestingCounter.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <optional>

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
//
// Handles carry the numbers of the points; a handle's hit area is the 8 x 8
// square centred on its turned point.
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
    // Every base point moved by `delta` along `axes`, each coordinate landing
    // on floor(v) + 0.5; the turned points are worked out once after.
    void moveBasePoints(const QPointF &delta, Qt::Orientations axes = Qt::Horizontal | Qt::Vertical);

    // The turned points, their bounds (and those grown by 5 on every side for
    // hit tests), and the points the outline goes through. The outline is
    // dropped when a turned point moves, or always when asked. Fields bound
    // to the element's position, size and turn are told to read them again.
    void calcVisPoints(PathCreation creation = PathCreation::WhenPointsMove);
    // The same, then the whole element moved (on half points) so that the
    // corner of `handle` shows at `lockPoint` again: a resize moves the
    // centre, and with it the turn, so that on a turned element the corner
    // opposite the dragged handle would otherwise wander.
    void calcVisPointsRelativeToFixedHandle(int handle, const QPointF &lockPoint, PathCreation creation);
    // The corner a resize by `handle` keeps still, or moves: an edge middle
    // stands for the corner before it.
    static int cornerOfHandle(int handle) { return handle - handle % 2; }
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
    // The whole pixels the outline covers, for rectangle tests; made on first
    // request and dropped with the outline.
    const Region &visShape();
    // The outline no longer fits the element: dropped, and the element redrawn.
    void clearVisPath();
    // The plain outline through the turned corners, made afresh each time,
    // that the page strokes around a selected element.
    QPainterPath selectionVisPath() const;

    // Half the side of a handle square, in screen pixels at every zoom.
    static constexpr qreal HandleReach = 4;
    // The first handle, in the order 0 to 7, whose square holds `point`
    // (its left and top edges in, its right and bottom edges out); -1 for none.
    // `reach` is half a handle's side in page points: HandleReach at 100 %.
    int hitTestInControlPoint(const QPointF &point, qreal reach = HandleReach) const;
    // The direction of handle `handle` seen from the outline's centre, in
    // degrees: 0 points right and, the page being flipped, 90 down.
    float currentAngleForControlPoint(int handle) const;

    // The element's own unrotated frame turned about its centre onto the page.
    QTransform displayTransform() const;

    [[nodiscard]] NestingCounter::Scope suppressingMiddleBasePointGen() { return m_suppressMiddleBasePointGen.raised(); }
    [[nodiscard]] NestingCounter::Scope suppressingPointGen() { return m_suppressPointGen.raised(); }
    [[nodiscard]] NestingCounter::Scope suppressingPathGen() { return m_suppressPathGen.raised(); }

private:
    struct FixedHandle
    {
        int handle;
        QPointF lockPoint;
    };

    float coordinate(const PointKeys &keys, int index) const;
    // Where middle point `index` (1, 3, 5 or 7) stands for the corners.
    QPointF middleBasePoint(int index) const;
    void setCoordinate(const PointKeys &keys, int index, float value);
    void computeVisPoints(const std::optional<FixedHandle> &fixed, PathCreation creation);
    // Bound fields re-read position, size and turn.
    void updateVisBindings();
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
    std::optional<Region> m_visShape;
    NestingCounter m_suppressMiddleBasePointGen;
    NestingCounter m_suppressPointGen;
    NestingCounter m_suppressPathGen;
};
