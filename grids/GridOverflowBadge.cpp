#include "grids/GridOverflowBadge.h"

#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "graphics/ScopedPainterState.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal BallSide = 11;
constexpr qreal BallBottomGap = 1;
// How far the plus stays inside the ball.
constexpr qreal PlusInset = 2;

} // namespace

QRectF overflowBadgeRect(const QRectF &cell)
{
    return {cell.x() + cell.width() / 2 - BallSide / 2, cell.bottom() - BallSide - BallBottomGap, BallSide, BallSide};
}

void drawOverflowBadge(QPainter &painter, const QRectF &ball)
{
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath oval;
    oval.addEllipse(ball);
    const QColor red(Qt::red);
    fillGradientInPath(painter, oval, 0, brighterWithWhiteByAmount(red, 0.6), darkerWithBlackByAmount(red, 0.2), 0);
    painter.setPen(QPen(Qt::white, 1));
    const QPointF centre = ball.center();
    painter.drawLine(QPointF(centre.x(), ball.top() + PlusInset), QPointF(centre.x(), ball.bottom() - PlusInset));
    painter.drawLine(QPointF(ball.left() + PlusInset, centre.y()), QPointF(ball.right() - PlusInset, centre.y()));
}
