#include "elements/cursors/ControlPointCursorShapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <array>
#include <optional>

namespace {

// A horizontal double-headed arrow about the origin reaching `half` either way.
QPainterPath doubleArrow(qreal half)
{
    const qreal head = 4;
    const qreal shaft = 1.25;
    QPolygonF outline{{-half, 0},         {-half + head, -head}, {-half + head, -shaft}, {half - head, -shaft},
                      {half - head, -head}, {half, 0},            {half - head, head},    {half - head, shaft},
                      {-half + head, shaft}, {-half + head, head}};
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// The turn arrow of a handle pointing right: an arc about a point on the
// element's side, with a head at either end.
QPainterPath turnArrow()
{
    const QPointF pivot(-4, 0);
    const qreal radius = 7.5;
    const qreal sweep = 50;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(pivot.x() - radius, -radius, 2 * radius, 2 * radius), -sweep);
    arc.arcTo(QRectF(pivot.x() - radius, -radius, 2 * radius, 2 * radius), -sweep, 2 * sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(2.5);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath arrow = stroker.createStroke(arc);
    // Heads at the ends, pointing along the arc.
    for (const qreal end : {-sweep, sweep}) {
        const QTransform place = QTransform()
                                     .translate(pivot.x(), pivot.y())
                                     .rotate(-end)
                                     .translate(radius, 0)
                                     .rotate(end > 0 ? -90 : 90);
        QPainterPath head;
        head.addPolygon(place.map(QPolygonF{{3, 0}, {-1.5, -3.5}, {-1.5, 3.5}}));
        head.closeSubpath();
        arrow = arrow.united(head);
    }
    return arrow;
}

QPainterPath padlock()
{
    QPainterPath shackle;
    shackle.moveTo(-2.75, -0.5);
    shackle.lineTo(-2.75, -2.5);
    shackle.arcTo(QRectF(-2.75, -5.5, 5.5, 6), 180, -180);
    shackle.lineTo(2.75, -0.5);
    QPainterPathStroker stroker;
    stroker.setWidth(1.5);
    QPainterPath lock = stroker.createStroke(shackle);
    QPainterPath body;
    body.addRoundedRect(QRectF(-4.5, -0.5, 9, 6.5), 1, 1);
    return lock.united(body);
}

struct Shape
{
    QSize size;
    QPoint hotSpot;
    QPainterPath path; // about the hot spot's centre
};

Shape shapeOf(ControlPointCursor kind)
{
    const QSize square(13, 13);
    const QPoint middle(6, 6);
    switch (kind) {
    case ControlPointCursor::ResizeHoriz:
        return {QSize(15, 13), QPoint(7, 6), doubleArrow(7)};
    case ControlPointCursor::ResizeVert:
        return {QSize(13, 15), QPoint(6, 7), QTransform().rotate(90).map(doubleArrow(7))};
    case ControlPointCursor::Resize45Angle:
        return {square, middle, QTransform().rotate(-45).map(doubleArrow(8))};
    case ControlPointCursor::Resize135Angle:
        return {square, middle, QTransform().rotate(45).map(doubleArrow(8))};
    case ControlPointCursor::Locked:
        return {square, middle, padlock()};
    default: {
        const int eighth = int(kind) - int(ControlPointCursor::Rotate0);
        return {square, middle, QTransform().rotate(45 * eighth).map(turnArrow())};
    }
    }
}

QPixmap drawn(const Shape &shape)
{
    QPixmap pixmap(shape.size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(shape.hotSpot.x() + 0.5, shape.hotSpot.y() + 0.5);
    // A white rim keeps the black shape visible on dark pages.
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(shape.path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(shape.path);
    return pixmap;
}

struct Made
{
    QPixmap pixmap;
    QPoint hotSpot;
    QCursor cursor;
};

const Made &made(ControlPointCursor kind)
{
    static std::array<std::optional<Made>, ControlPointCursorCount> cursors;
    std::optional<Made> &slot = cursors[size_t(kind)];
    if (!slot) {
        const Shape shape = shapeOf(kind);
        const QPixmap pixmap = drawn(shape);
        slot = Made{pixmap, shape.hotSpot, QCursor(pixmap, shape.hotSpot.x(), shape.hotSpot.y())};
    }
    return *slot;
}

} // namespace

QCursor controlPointQCursor(ControlPointCursor kind)
{
    return made(kind).cursor;
}

QPixmap controlPointCursorPixmap(ControlPointCursor kind)
{
    return made(kind).pixmap;
}

QPoint controlPointCursorHotSpot(ControlPointCursor kind)
{
    return made(kind).hotSpot;
}
