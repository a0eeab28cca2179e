#pragma once

#include <QPointF>

// A point of one coordinate space. Where points cross between spaces (the
// view's, the page's, an element's own), each space has its own type, so
// that a point of one cannot be handed where a point of another is meant:
// only the named conversions turn one into another, and the bare coordinates
// come out only to be drawn or measured inside their own space.
template<class Space>
class SpacePoint
{
public:
    constexpr SpacePoint() = default;
    constexpr explicit SpacePoint(const QPointF &point) : m_point(point) {}
    constexpr SpacePoint(qreal x, qreal y) : m_point(x, y) {}

    constexpr qreal x() const { return m_point.x(); }
    constexpr qreal y() const { return m_point.y(); }
    constexpr const QPointF &toPointF() const { return m_point; }

    // Moved within its space.
    constexpr SpacePoint translated(const QPointF &offset) const { return SpacePoint(m_point + offset); }
    // The offset from `other` to this point, both of one space.
    constexpr QPointF operator-(const SpacePoint &other) const { return m_point - other.m_point; }

    friend constexpr bool operator==(const SpacePoint &, const SpacePoint &) = default;

private:
    QPointF m_point;
};

// The page: the layout's points, y growing down, before any zoom. Elements'
// base points, the mouse's position as the page view hands it on, and what
// the page draws are in it.
using PagePoint = SpacePoint<struct PageSpace>;
// An element's own: the page before the element's turn about its centre. A
// grid lays out and hit-tests its cells and events in it.
using ElementPoint = SpacePoint<struct ElementSpace>;
