#include "elements/items/ElementGeometry.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "graphics/HitRegion.h"
#include "graphics/PointShapePaths.h"
#include "graphics/ShapePaths.h"

#include <QtMath>

#include <array>
#include <cmath>
#include <limits>

namespace {

const ElementGeometry::PointKeys &xKeys()
{
    const DisplayItem::Attributes &k = DisplayItem::keys();
    static const ElementGeometry::PointKeys keys{&k.basePoint0X, &k.basePoint1X, &k.basePoint2X, &k.basePoint3X,
                                                      &k.basePoint4X, &k.basePoint5X, &k.basePoint6X, &k.basePoint7X};
    return keys;
}

const ElementGeometry::PointKeys &yKeys()
{
    const DisplayItem::Attributes &k = DisplayItem::keys();
    static const ElementGeometry::PointKeys keys{&k.basePoint0Y, &k.basePoint1Y, &k.basePoint2Y, &k.basePoint3Y,
                                                      &k.basePoint4Y, &k.basePoint5Y, &k.basePoint6Y, &k.basePoint7Y};
    return keys;
}

bool isValidIndex(int index)
{
    return index >= 0 && index < 8;
}

bool isCorner(int index)
{
    return index % 2 == 0;
}

float halfPoint(double value)
{
    return float(std::floor(value) + 0.5);
}

QRectF boundsOf(const HandlePoints &points)
{
    qreal minX = std::numeric_limits<qreal>::max();
    qreal minY = minX;
    qreal maxX = -minX;
    qreal maxY = -minX;
    for (const QPointF &point : points) {
        minX = std::min(minX, point.x());
        minY = std::min(minY, point.y());
        maxX = std::max(maxX, point.x());
        maxY = std::max(maxY, point.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Strictly: on a tie the point found first stays.
bool smaller(qreal candidate, qreal best) { return candidate < best; }
bool larger(qreal candidate, qreal best) { return candidate > best; }
qreal xOf(const QPointF &point) { return point.x(); }
qreal yOf(const QPointF &point) { return point.y(); }

// Frame shapes by the element's frame mode.
enum FrameShape : unsigned {
    RectangleFrame = 0,
    RoundedRectangleFrame = 1,
    OvalFrame = 2,
    StarFrame = 3,
    HeartFrame = 4,
    DiamondFrame = 5,
    CircleFrame = 6,
};

} // namespace

ElementGeometry::ElementGeometry(DisplayItem &item)
    : m_item(item)
{
}

// Base points -----------------------------------------------------------------

float ElementGeometry::coordinate(const PointKeys &keys, int index) const
{
    const PointKey &key = *keys[size_t(index)];
    // A middle point never made stands where making it would put it.
    if (!isCorner(index) && !m_item.primitiveValueForKey(key).isValid()) {
        const QPointF middle = middleBasePoint(index);
        return float(&keys == &xKeys() ? middle.x() : middle.y());
    }
    return m_item.value(key);
}

float ElementGeometry::basePointXf(int index) const
{
    if (!isValidIndex(index)) {
        qCWarning(elementsLog, "DisplayItem::basePointXForIndex -- invalid i: %i", index);
        return 0;
    }
    return coordinate(xKeys(), index);
}

float ElementGeometry::basePointYf(int index) const
{
    if (!isValidIndex(index)) {
        qCWarning(elementsLog, "DisplayItem::basePointYForIndex: -- invalid i: %i", index);
        return 0;
    }
    return coordinate(yKeys(), index);
}

// The turned points once the middle points have followed a corner, not
// between the two.
void ElementGeometry::setCoordinate(const PointKeys &keys, int index, float value)
{
    {
        const NestingCounter::Scope once = suppressingPointGen();
        m_item.setValue(*keys[size_t(index)], value);
        if (isCorner(index))
            makeMiddleBasePoints();
    }
    calcVisPoints();
}

void ElementGeometry::setBasePointXf(float x, int index)
{
    if (!isValidIndex(index)) {
        qCWarning(elementsLog, "DisplayItem::setBasePointXf:forIndex: -- invalid i: %i", index);
        return;
    }
    setCoordinate(xKeys(), index, x);
}

void ElementGeometry::setBasePointYf(float y, int index)
{
    if (!isValidIndex(index))
        return;
    setCoordinate(yKeys(), index, y);
}

QPointF ElementGeometry::basePoint(int index) const
{
    if (!isValidIndex(index)) {
        qCWarning(elementsLog, "DisplayItem::basePointForIndex -- invalid i: %i", index);
        return {};
    }
    return QPointF(basePointXf(index), basePointYf(index));
}

void ElementGeometry::setBasePoint(const QPointF &point, int index)
{
    if (!isValidIndex(index)) {
        qCWarning(elementsLog, "DisplayItem::setBasePoint:forIndex: -- invalid i: %i", index);
        return;
    }
    setBasePointXf(float(point.x()), index);
    setBasePointYf(float(point.y()), index);
}

HandlePoints ElementGeometry::basePoints() const
{
    HandlePoints points;
    for (int i = 0; i < 8; ++i)
        points[size_t(i)] = basePoint(i);
    return points;
}

void ElementGeometry::makeMiddleBasePoints()
{
    if (m_suppressMiddleBasePointGen.isRaised())
        return;
    const NestingCounter::Scope noPoints = suppressingPointGen();
    const NestingCounter::Scope noPath = suppressingPathGen();
    for (const int index : {1, 3, 5, 7}) {
        const QPointF middle = middleBasePoint(index);
        m_item.setValue(*xKeys()[size_t(index)], float(middle.x()));
        m_item.setValue(*yKeys()[size_t(index)], float(middle.y()));
    }
}

QPointF ElementGeometry::middleBasePoint(int index) const
{
    // Each edge's middle on the lines through the centre, in half points;
    // the corners alone decide it.
    const QPointF center = centerPoint();
    const auto corner = [this](int cornerIndex) { return basePoint(cornerIndex); };
    switch (index) {
    case 1:
        return {halfPoint(center.x()), float(corner(0).y())};
    case 3:
        return {float(corner(2).x()), halfPoint(center.y())};
    case 5:
        return {halfPoint(center.x()), float(corner(6).y())};
    default:
        return {float(corner(0).x()), halfPoint(center.y())};
    }
}

QPointF ElementGeometry::centerPoint() const
{
    return lineIntersection(basePoint(0), basePoint(4), basePoint(2), basePoint(6));
}

void ElementGeometry::moveBasePoints(const QPointF &delta, Qt::Orientations axes)
{
    const HandlePoints before = basePoints();
    {
        const NestingCounter::Scope noMiddles = suppressingMiddleBasePointGen();
        const NestingCounter::Scope noPoints = suppressingPointGen();
        for (int i = 0; i < 8; ++i) {
            const QPointF &point = before[size_t(i)];
            if (axes & Qt::Horizontal)
                setBasePointXf(halfPoint(point.x() + delta.x()), i);
            if (axes & Qt::Vertical)
                setBasePointYf(halfPoint(point.y() + delta.y()), i);
        }
    }
    calcVisPoints();
}

// Visible points ----------------------------------------------------------------

QTransform ElementGeometry::displayTransform() const
{
    const QPointF center = centerPoint();
    return QTransform().translate(center.x(), center.y()).rotate(m_item.rotation()).translate(-center.x(), -center.y());
}

void ElementGeometry::calcVisPoints(PathCreation creation)
{
    computeVisPoints(std::nullopt, creation);
}

void ElementGeometry::calcVisPointsRelativeToFixedHandle(int handle, const QPointF &lockPoint, PathCreation creation)
{
    computeVisPoints(FixedHandle{handle, lockPoint}, creation);
}

void ElementGeometry::computeVisPoints(const std::optional<FixedHandle> &fixed, PathCreation creation)
{
    if (m_suppressPointGen.isRaised())
        return;
    const NestingCounter::Scope busy = suppressingPointGen();
    const HandlePoints base = basePoints();
    m_pathBasePoints = base;
    // A stroke of odd width is centred on the half-point coordinates; an even
    // one, or none, lies on whole ones.
    if (int(m_item.frameThickness()) % 2 == 0 || m_item.frameMode() == RectangleFrame) {
        for (int i : {0, 2, 3, 4, 6, 7})
            m_pathBasePoints[size_t(i)].rx() -= 0.5;
        for (int i : {0, 1, 2, 4, 5, 6})
            m_pathBasePoints[size_t(i)].ry() -= 0.5;
    }
    const QTransform turn = displayTransform();
    bool moved = false;
    for (size_t i = 0; i < 8; ++i) {
        const QPointF visible = turn.map(base[i]);
        moved = moved || visible != m_visPoints[i];
        m_visPoints[i] = visible;
        m_pathVisPoints[i] = turn.map(m_pathBasePoints[i]);
    }
    if (fixed && isValidIndex(fixed->handle)) {
        const QPointF drift = m_visPoints[size_t(cornerOfHandle(fixed->handle))] - fixed->lockPoint;
        moveBasePoints(-drift);
        for (size_t i = 0; i < 8; ++i) {
            m_visPoints[i] -= drift;
            m_pathVisPoints[i] -= drift;
        }
        moved = true;
    }
    m_visBounds = boundsOf(m_visPoints);
    m_visTestBounds = m_visBounds.adjusted(-5, -5, 5, 5);
    if (moved || creation == PathCreation::Always)
        clearVisPath();
    updateVisBindings();
}

void ElementGeometry::updateVisBindings()
{
    const DisplayItem::Attributes &k = DisplayItem::keys();
    static const QString keys[] = {k.x.name(),       k.y.name(),       k.width.name(),   k.height.name(),
                                   k.centerX.name(), k.centerY.name(), k.rotation.name()};
    // Straight to the observers: the element's own change hook would take
    // these for a change of the element itself.
    for (const QString &key : keys) {
        m_item.ManagedObject::willChangeValueForKey(key);
        m_item.ManagedObject::didChangeValueForKey(key);
    }
}

int ElementGeometry::visPointIndex(bool (*better)(qreal, qreal), qreal (*coordinate)(const QPointF &)) const
{
    int found = 0;
    for (int i = 1; i < 8; ++i) {
        if (better(coordinate(m_visPoints[size_t(i)]), coordinate(m_visPoints[size_t(found)])))
            found = i;
    }
    return found;
}

int ElementGeometry::minXVisPoint() const { return visPointIndex(smaller, xOf); }
int ElementGeometry::maxXVisPoint() const { return visPointIndex(larger, xOf); }
int ElementGeometry::minYVisPoint() const { return visPointIndex(smaller, yOf); }
int ElementGeometry::maxYVisPoint() const { return visPointIndex(larger, yOf); }

// Outline -----------------------------------------------------------------------

const QPainterPath &ElementGeometry::visPath()
{
    if (!m_hasVisPath)
        makeVisPath();
    return m_visPath;
}

const Region &ElementGeometry::visShape()
{
    if (m_visShape)
        return *m_visShape;
    const QPainterPath &path = visPath();
    if (!m_hasVisPath) {
        static const Region none;
        return none;
    }
    m_visShape = copyShapeFromBezierPath(path);
    return *m_visShape;
}

void ElementGeometry::clearVisPath()
{
    m_visPath = QPainterPath();
    m_hasVisPath = false;
    m_visShape.reset();
    m_item.needsDisplay();
}

QPainterPath ElementGeometry::selectionVisPath() const
{
    QPainterPath path(m_visPoints[0]);
    for (size_t corner : {2, 4, 6, 0})
        path.lineTo(m_visPoints[corner]);
    path.closeSubpath();
    return path;
}

int ElementGeometry::hitTestInControlPoint(const QPointF &point, qreal reach) const
{
    for (int i = 0; i < 8; ++i) {
        const QPointF &handle = m_visPoints[size_t(i)];
        if (point.x() >= handle.x() - reach && point.x() < handle.x() + reach && point.y() >= handle.y() - reach
            && point.y() < handle.y() + reach)
            return i;
    }
    return -1;
}

float ElementGeometry::currentAngleForControlPoint(int handle) const
{
    if (!isValidIndex(handle))
        return 0;
    const QPointF direction = m_pathVisPoints[size_t(handle)] - handleCenter(m_pathVisPoints);
    return float(qRadiansToDegrees(std::atan2(direction.y(), direction.x())));
}

void ElementGeometry::makeVisPath()
{
    if (m_suppressPathGen.isRaised())
        return;
    const NestingCounter::Scope busy = suppressingPathGen();
    m_visShape.reset();
    const HandlePoints &points = m_pathVisPoints;
    // Any other mode, a negative one included, is the polygon through the points.
    switch (unsigned(m_item.frameMode())) {
    case RectangleFrame:
    case RoundedRectangleFrame:
        m_visPath = roundRectPathWithPoints(points, m_item.runtimeCornerRadiusForRect(boundsOf(m_pathBasePoints)));
        break;
    case OvalFrame:
    case CircleFrame:
        m_visPath = ovalPathWithPoints(points);
        break;
    case StarFrame:
        m_visPath = starPathWithPoints(points, starPointCountForParameter(m_item.frameShapeParam0()),
                                       m_item.frameShapeParam1());
        break;
    case HeartFrame:
        m_visPath = heartPathWithPoints(points);
        break;
    case DiamondFrame:
        m_visPath = diamondPathWithPoints(points);
        break;
    default:
        m_visPath = pathWithPoints(points);
        break;
    }
    m_hasVisPath = true;
}
