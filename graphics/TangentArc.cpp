#include "graphics/TangentArc.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// How far a cubic Bézier's handles reach along the tangents, as a share of
// the radius, to follow a quarter circle most closely.
constexpr qreal QuarterCircleHandle = 0.5522847498;

// Qt's arc angles run counter-clockwise with y up, whatever the page does.
qreal arcAngle(const QPointF &center, const QPointF &point)
{
    return qRadiansToDegrees(std::atan2(center.y() - point.y(), point.x() - center.x()));
}

} // namespace

void appendArcFromPoint(QPainterPath &path, const QPointF &corner, const QPointF &toward, qreal radius)
{
    if (path.elementCount() == 0) {
        path.moveTo(corner);
        return;
    }
    const QPointF from = path.currentPosition();
    const qreal backLength = QLineF(corner, from).length();
    const qreal aheadLength = QLineF(corner, toward).length();
    if (radius <= 0 || backLength == 0 || aheadLength == 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF back = (from - corner) / backLength;
    const QPointF ahead = (toward - corner) / aheadLength;
    // A square corner (every rounded rectangle's, on the page's axes) is a
    // quarter circle touching both legs the radius from it: drawn as Qt
    // draws a quarter of a circle, without the trigonometry of any angle.
    if (QPointF::dotProduct(back, ahead) == 0) {
        const QPointF startPoint = corner + back * radius;
        const QPointF endPoint = corner + ahead * radius;
        const qreal handle = radius * QuarterCircleHandle;
        path.lineTo(startPoint);
        path.cubicTo(startPoint - back * handle, endPoint - ahead * handle, endPoint);
        return;
    }
    // The angle between the two legs at the corner; straight or folded-back
    // legs leave no arc to draw.
    const qreal legs = std::acos(std::clamp(QPointF::dotProduct(back, ahead), qreal(-1), qreal(1)));
    if (legs < 1e-9 || M_PI - legs < 1e-9) {
        path.lineTo(corner);
        return;
    }
    const qreal tangentDistance = radius / std::tan(legs / 2);
    const QPointF startPoint = corner + back * tangentDistance;
    const QPointF endPoint = corner + ahead * tangentDistance;
    const QPointF bisector = back + ahead;
    const QPointF center
        = corner + bisector * (radius / std::sin(legs / 2) / std::hypot(bisector.x(), bisector.y()));

    const qreal startAngle = arcAngle(center, startPoint);
    qreal sweep = arcAngle(center, endPoint) - startAngle;
    // The arc is always the short way round: less than a half turn.
    if (sweep > 180)
        sweep -= 360;
    else if (sweep < -180)
        sweep += 360;
    path.lineTo(startPoint);
    path.arcTo(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius), startAngle, sweep);
}
