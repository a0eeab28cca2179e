#include "grids/OverflowSign.h"

#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "graphics/PageTextLine.h"
#include "graphics/PlaneGeometry.h"
#include "graphics/ScopedPainterState.h"
#include "platform/text/PageResolution.h"
#include "platform/text/UserFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal BallSide = 11;
constexpr qreal BottomGap = 1;
// How far the plus stays inside the ball.
constexpr qreal PlusInset = 2;
// The count's digits; its lozenge's round ends hold the room beside them.
constexpr qreal CountPointSize = 6;
// The mark's sizes, from the one it prefers down to the speck of a cell
// only a point or two tall; cells keep room beside their numbers for the
// last but two.
constexpr qreal MarkSides[] = {5, 4, 3, 2, 1.5, 1};
constexpr qreal KeptMarkSide = 2;
constexpr qreal SignClearance = 1;
constexpr qreal MarkClearance = 0.5;
// A mark keeps about a digit's width away from the side of the day number
// and, where it would go below it, as far as a full stop never sits.
constexpr qreal MarkGapPerNumberHeight = 0.5;
constexpr qreal MarkDropPerNumberHeight = 0.25;

// Where in `free` a sign's room of `standard`'s size goes on the band from
// `top`: as near `standard`'s left edge as a stretch free over the whole
// band allows; a null rectangle when none is wide enough.
QRectF roomOnBand(const Region &free, const QRectF &standard, qreal top)
{
    QRectF nearest;
    for (const QRectF &stretch : free.rectsSpanning(top, top + standard.height())) {
        if (stretch.width() < standard.width())
            continue;
        const qreal left = std::clamp(standard.left(), stretch.left(), stretch.right() - standard.width());
        if (nearest.isNull() || std::abs(left - standard.left()) < std::abs(nearest.left() - standard.left()))
            nearest = QRectF(QPointF(left, top), standard.size());
    }
    return nearest;
}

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

QString overflowSignName(OverflowSign::Kind kind)
{
    switch (kind) {
    case OverflowSign::Kind::Badge:
        return QStringLiteral("badge");
    case OverflowSign::Kind::Count:
        return QStringLiteral("count");
    case OverflowSign::Kind::Mark:
        return QStringLiteral("mark");
    case OverflowSign::Kind::CutTitle:
        break;
    }
    return QStringLiteral("cut title");
}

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
    case OverflowSign::Kind::CutTitle:
        return {};
    }
    QList<QSizeF> sizes;
    for (const qreal side : MarkSides)
        sizes.append(QSizeF(side, side));
    return sizes;
}

QRectF overflowSignRect(OverflowSign::Kind kind, const QRectF &cell, const QSizeF &size)
{
    const qreal left = kind == OverflowSign::Kind::Mark ? cell.right() - size.width() - BottomGap
                                                        : cell.x() + cell.width() / 2 - size.width() / 2;
    return {left, cell.bottom() - size.height() - BottomGap, size.width(), size.height()};
}

QRectF overflowBadgeRect(const QRectF &cell)
{
    return overflowSignRect(OverflowSign::Kind::Badge, cell, QSizeF(BallSide, BallSide));
}

qreal overflowSignClearance(OverflowSign::Kind kind)
{
    return kind == OverflowSign::Kind::Mark ? MarkClearance : SignClearance;
}

Region keptClearByMark(const Region &numbers)
{
    QList<QRectF> kept = numbers.rects();
    for (QRectF &number : kept) {
        const qreal gap = number.height() * MarkGapPerNumberHeight;
        const qreal below = number.height() * MarkDropPerNumberHeight;
        number.adjust(-gap, -below, gap, below);
    }
    return Region::fromRects(kept);
}

QRectF signRoomIn(const Region &free, const QRectF &standard, const QRectF &area)
{
    QList<qreal> tops{standard.top(), area.top()};
    QList<qreal> others;
    for (const QRectF &rect : free.rects())
        others << rect.top() << rect.bottom() - standard.height();
    std::sort(others.begin(), others.end(), std::greater<>());
    tops.append(others);
    for (const qreal top : std::as_const(tops))
        if (const QRectF room = roomOnBand(free, standard, top); !room.isNull())
            return room;
    return {};
}

QRectF signRectIn(OverflowSign::Kind kind, const QRectF &area, const Region &covered, const QRectF &standard)
{
    const qreal clearance = overflowSignClearance(kind);
    // The room a mark keeps is from what it must not cover: at the cell's
    // edge, where the mark may reach over the frame line, it keeps none.
    const QRectF open = kind == OverflowSign::Kind::Mark ? grownBy(area, clearance) : area;
    const QRectF room = signRoomIn(Region(open).subtracted(covered), standard, area);
    return room.isNull() ? room : grownBy(room, -clearance);
}

bool cellHasRoomForAMark(const QRectF &cell, const Region &numbers)
{
    using enum OverflowSign::Kind;
    const QRectF smallest = overflowSignRect(Mark, cell, QSizeF(KeptMarkSide, KeptMarkSide));
    return !signRectIn(Mark, cell, keptClearByMark(numbers), grownBy(smallest, overflowSignClearance(Mark))).isNull();
}

void drawOverflowSign(QPainter &painter, const OverflowSign &sign)
{
    if (!sign.isDrawn())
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
    case OverflowSign::Kind::CutTitle:
        break;
    }
}
