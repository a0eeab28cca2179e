#include "grids/OverflowSign.h"

#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "graphics/PageTextLine.h"
#include "graphics/ScopedPainterState.h"
#include "platform/text/PageResolution.h"
#include "platform/text/UserFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal BallSide = 11;
constexpr qreal BottomGap = 1;
// How far the plus stays inside the ball.
constexpr qreal PlusInset = 2;
// The count's digits; its lozenge's round ends hold the room beside them.
constexpr qreal CountPointSize = 6;
// The mark's sizes, from the one it prefers down to the speck of a cell
// only a few points tall.
constexpr qreal MarkSides[] = {5, 4, 3, 2};

QFont countFont()
{
    QFont font = userFontOfSize(CountPointSize);
    font.setBold(true);
    return font;
}

QString countText(int count)
{
    return QStringLiteral("+%1").arg(count);
}

void drawBadge(QPainter &painter, const QRectF &ball)
{
    QPainterPath oval;
    oval.addEllipse(ball);
    const QColor red(Qt::red);
    fillGradientInPath(painter, oval, 0, brighterWithWhiteByAmount(red, 0.6), darkerWithBlackByAmount(red, 0.2), 0);
    painter.setPen(QPen(Qt::white, 1));
    const QPointF centre = ball.center();
    painter.drawLine(QPointF(centre.x(), ball.top() + PlusInset), QPointF(centre.x(), ball.bottom() - PlusInset));
    painter.drawLine(QPointF(ball.left() + PlusInset, centre.y()), QPointF(ball.right() - PlusInset, centre.y()));
}

// The small signs are one solid red, a little darker than the badge's, so
// that they stand out at the size of a few pixels and under white digits.
QColor smallSignColor()
{
    return darkerWithBlackByAmount(QColor(Qt::red), 0.15);
}

void drawCount(QPainter &painter, const QRectF &lozenge, int count)
{
    QPainterPath shape;
    const qreal radius = lozenge.height() / 2;
    shape.addRoundedRect(lozenge, radius, radius);
    painter.fillPath(shape, smallSignColor());
    const QFont font = countFont();
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    painter.setPen(Qt::white);
    drawPageTextLine(painter,
                     QRectF(lozenge.x(), lozenge.center().y() - metrics.height() / 2, lozenge.width(), metrics.height()),
                     Qt::AlignHCenter, countText(count), font);
}

} // namespace

QList<QSizeF> overflowSignSizes(OverflowSign::Kind kind, int count)
{
    switch (kind) {
    case OverflowSign::Kind::Badge:
        return {QSizeF(BallSide, BallSide)};
    case OverflowSign::Kind::Count: {
        if (count <= 0)
            return {};
        const QFontMetricsF metrics(countFont(), pageMeasuringDevice());
        const qreal height = std::ceil(metrics.ascent());
        return {QSizeF(std::ceil(metrics.horizontalAdvance(countText(count)) + height / 2), height + 1)};
    }
    case OverflowSign::Kind::Mark:
        break;
    }
    QList<QSizeF> sizes;
    for (const qreal side : MarkSides)
        sizes.append(QSizeF(side, side));
    return sizes;
}

QRectF overflowSignRect(const QRectF &cell, const QSizeF &size)
{
    return {cell.x() + cell.width() / 2 - size.width() / 2, cell.bottom() - size.height() - BottomGap, size.width(),
            size.height()};
}

QRectF overflowBadgeRect(const QRectF &cell)
{
    return overflowSignRect(cell, QSizeF(BallSide, BallSide));
}

void drawOverflowSign(QPainter &painter, const OverflowSign &sign)
{
    if (sign.isNull())
        return;
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (sign.kind) {
    case OverflowSign::Kind::Badge:
        drawBadge(painter, sign.rect);
        break;
    case OverflowSign::Kind::Count:
        drawCount(painter, sign.rect, sign.count);
        break;
    case OverflowSign::Kind::Mark: {
        QPainterPath ball;
        ball.addEllipse(sign.rect);
        painter.fillPath(ball, smallSignColor());
        break;
    }
    }
}
