#include "editing/PageShadow.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRectF>

namespace {

// In view pixels: the shadow keeps its size at every zoom.
constexpr qreal Reach = 8;
constexpr qreal Drop = 3;
const QColor Dark = QColor::fromRgbF(0, 0, 0, 0.35);
const QColor Clear = QColor::fromRgbF(0, 0, 0, 0);

void fillEdge(QPainter &painter, const QRectF &strip, const QPointF &from, const QPointF &to)
{
    QLinearGradient fade(from, to);
    fade.setColorAt(0, Dark);
    fade.setColorAt(1, Clear);
    painter.fillRect(strip, fade);
}

void fillCorner(QPainter &painter, const QPointF &corner, const QRectF &quadrant)
{
    QRadialGradient fade(corner, Reach);
    fade.setColorAt(0, Dark);
    fade.setColorAt(1, Clear);
    painter.fillRect(quadrant, fade);
}

} // namespace

void drawPageShadow(QPainter &painter, const QRectF &pageRect)
{
    // The page's outline dropped a little down and right, with a soft edge
    // all round; what falls under the page is covered by it.
    const QRectF s = pageRect.translated(Drop, Drop);
    fillEdge(painter, QRectF(s.right(), s.top(), Reach, s.height()), QPointF(s.right(), 0),
             QPointF(s.right() + Reach, 0));
    fillEdge(painter, QRectF(s.left(), s.bottom(), s.width(), Reach), QPointF(0, s.bottom()),
             QPointF(0, s.bottom() + Reach));
    fillEdge(painter, QRectF(s.left() - Reach, s.top(), Reach, s.height()), QPointF(s.left(), 0),
             QPointF(s.left() - Reach, 0));
    fillEdge(painter, QRectF(s.left(), s.top() - Reach, s.width(), Reach), QPointF(0, s.top()),
             QPointF(0, s.top() - Reach));
    fillCorner(painter, s.topLeft(), QRectF(s.left() - Reach, s.top() - Reach, Reach, Reach));
    fillCorner(painter, s.topRight(), QRectF(s.right(), s.top() - Reach, Reach, Reach));
    fillCorner(painter, s.bottomLeft(), QRectF(s.left() - Reach, s.bottom(), Reach, Reach));
    fillCorner(painter, s.bottomRight(), QRectF(s.right(), s.bottom(), Reach, Reach));
}
