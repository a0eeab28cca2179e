#pragma once

#include "graphics/Region.h"
#include "grids/text/TextContainer.h"

#include <QRectF>

// A text container whose room is a text rectangle minus obstacle regions, so
// that event titles flow around what is already in a day cell: earlier
// events, bars held over from the day before, the day number, pictures.
// Coordinates are the container's own, y growing downwards.
//
// A line proposed where its band is blocked moves down: in steps of 1 point
// while nothing of the band is free, of 2 points while only part of it is,
// until a column of the band is free over its whole height; lines never move
// up.
// On that band the line takes the first run of free 1-point columns from the
// band's left; a column is free when no obstacle touches any of it, so a
// fractional column at the end is left out. The room right of an obstacle
// that ends the run comes back as the remaining rectangle, where the next
// line goes on the same band.
class OVTextContainer : public TextContainer
{
public:
    // Text may go anywhere in (0, 0, size).
    explicit OVTextContainer(const QSizeF &size);

    QRectF textRect() const { return m_textRect; }
    // The container takes the rectangle's size.
    void setTextRect(const QRectF &rect);
    // An empty region is no obstacle.
    void setObstacles(const Region &obstacles);
    void addObstacle(const Region &obstacle);
    void removeObstacle(const Region &obstacle);

    const Region &obstacleShape() const { return m_obstacleShape; }
    // The text rectangle minus the obstacles: where text may go.
    const Region &visibleShape() const { return m_visibleShape; }

protected:
    LineFragment downLineMovementFragmentRectForProposedRect(const QRectF &proposed) const override;

private:
    void makeVisbleShape();
    // Moves the line down to the first band with a free column and answers
    // the band's first run of free columns; a null rectangle when there is no
    // such band.
    QRectF firstFreeColumnsBelow(QRectF &line) const;
    // From the free column at `from` or the first after it, in 1-point steps,
    // the run of free columns that ends by `limit`; a null rectangle when
    // there is none.
    QRectF freeColumns(const QRectF &line, qreal from, qreal limit) const;

    QRectF m_textRect;
    Region m_obstacleShape;
    Region m_visibleShape;
    QRectF m_visibleRect;
};
