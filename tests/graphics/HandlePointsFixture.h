#pragma once

#include "graphics/PlaneGeometry.h"

#include <QTransform>

// The page turn of an element: `degrees` about the centre of its rectangle.
inline QTransform turnAboutCenter(const QRectF &rect, qreal degrees)
{
    const QPointF c = rect.center();
    return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform().rotate(degrees)
        * QTransform::fromTranslate(c.x(), c.y());
}

// The eight handle points of `rect` turned by `degrees` about its centre.
inline HandlePoints handlePoints(const QRectF &rect, qreal degrees)
{
    const QTransform turn = turnAboutCenter(rect, degrees);
    const QPointF c = rect.center();
    const QPointF flat[8] = {rect.topLeft(),     {c.x(), rect.top()},    rect.topRight(), {rect.right(), c.y()},
                             rect.bottomRight(), {c.x(), rect.bottom()}, rect.bottomLeft(), {rect.left(), c.y()}};
    HandlePoints points;
    for (int i = 0; i < 8; ++i)
        points[i] = turn.map(flat[i]);
    return points;
}
