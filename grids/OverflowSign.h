#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

// What a day cell shows when its events do not all fit: the badge, a small
// red ball with a white plus; in a cell without room for it, the number of
// the events left out ("+3") in white on a small red lozenge; in one without
// room for that either (or where no event is left out whole, only a title
// cut short), a mark: a smaller red ball, down to a speck in the smallest
// cells.
struct OverflowSign
{
    enum class Kind {
        Badge,
        Count,
        Mark,
    };
    Kind kind = Kind::Badge;
    // Where it is drawn; null where the day shows none.
    QRectF rect;
    // The events the count says are left out.
    int count = 0;

    bool isNull() const { return rect.isNull(); }
    bool operator==(const OverflowSign &) const = default;
};

// The sizes a sign of `kind` may take, the one it prefers first: a count is
// as wide as one of `count` (none for a count of nothing), a mark shrinks to
// its cell.
QList<QSizeF> overflowSignSizes(OverflowSign::Kind kind, int count);
// The standard place of a sign of `size` in `cell`: centred 1 point above
// the cell's bottom edge.
QRectF overflowSignRect(const QRectF &cell, const QSizeF &size);
// The badge's standard place.
QRectF overflowBadgeRect(const QRectF &cell);
void drawOverflowSign(QPainter &painter, const OverflowSign &sign);
