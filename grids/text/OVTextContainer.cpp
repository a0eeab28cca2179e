#include "grids/text/OVTextContainer.h"

#include <cmath>

namespace {

constexpr qreal ColumnWidth = 1.0;
// How far a line moves down from a band with nothing free, and from one free
// over part of its height only.
constexpr qreal BlockedBandStep = 1.0;
constexpr qreal PartlyFreeBandStep = 2.0;

} // namespace

OVTextContainer::OVTextContainer(const QSizeF &size)
    : TextContainer(size)
{
    setTextRect(QRectF(QPointF(0, 0), size));
}

void OVTextContainer::setTextRect(const QRectF &rect)
{
    m_textRect = rect;
    setContainerSize(rect.size());
    makeVisbleShape();
}

void OVTextContainer::setObstacles(const Region &obstacles)
{
    m_obstacleShape = obstacles;
    makeVisbleShape();
}

void OVTextContainer::addObstacle(const Region &obstacle)
{
    m_obstacleShape = m_obstacleShape.united(obstacle);
    makeVisbleShape();
}

void OVTextContainer::removeObstacle(const Region &obstacle)
{
    m_obstacleShape = m_obstacleShape.subtracted(obstacle);
    makeVisbleShape();
}

void OVTextContainer::makeVisbleShape()
{
    m_visibleShape = Region(m_textRect).subtracted(m_obstacleShape);
    m_visibleRect = m_visibleShape.bounds();
}

LineFragment OVTextContainer::downLineMovementFragmentRectForProposedRect(const QRectF &proposed) const
{
    const qreal right = m_textRect.right();
    QRectF line = proposed;
    if (right <= line.x() || !(line.height() > 0))
        return {};
    if (line.right() > right)
        line.setRight(right);
    LineFragment fragment{firstFreeColumnsBelow(line), {}};
    if (fragment.isNull())
        return {};
    if (fragment.rect.right() < right) {
        const QRectF next = freeColumns(line, fragment.rect.right() + ColumnWidth, right);
        if (!next.isNull())
            fragment.remaining = QRectF(next.x(), line.y(), right - next.x(), line.height());
    }
    return fragment;
}

QRectF OVTextContainer::firstFreeColumnsBelow(QRectF &line) const
{
    if (m_visibleShape.isEmpty())
        return {};
    while (line.bottom() <= m_visibleRect.bottom()) {
        if (m_visibleRect.y() > line.y()) {
            line.moveTop(m_visibleRect.y());
            continue;
        }
        const QRectF band = m_visibleShape.boundsWithin(line);
        qreal step = BlockedBandStep;
        if (!band.isEmpty()) {
            // The columns stay inside the band the line was proposed in. Room
            // above and below an obstacle thinner than the line spans the
            // band's height without a single free column: that band is only
            // partly free.
            const QRectF columns =
                band.height() < line.height() ? QRectF() : freeColumns(line, band.x(), band.right());
            if (!columns.isNull())
                return columns;
            step = PartlyFreeBandStep;
        }
        const qreal top = line.y();
        line.translate(0, step);
        if (line.y() == top)
            return {}; // so far down that a step no longer moves the line
    }
    return {};
}

// The same as testing column after column whether the visible shape holds it,
// worked out from the stretches that hold the line's whole height.
QRectF OVTextContainer::freeColumns(const QRectF &line, qreal from, qreal limit) const
{
    for (const QRectF &stretch : m_visibleShape.rectsSpanning(line.top(), line.bottom())) {
        const qreal start = from + std::max(std::ceil(stretch.left() - from), 0.0);
        const qreal end = std::min(stretch.right(), limit);
        if (start + ColumnWidth > end)
            continue;
        const qreal columns = std::floor((end - start) / ColumnWidth);
        return QRectF(start, line.y(), columns * ColumnWidth, line.height());
    }
    return {};
}
