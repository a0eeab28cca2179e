#pragma once

#include "graphics/Region.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// What a day cell shows when its events do not all fit. Where every event
// of the day shows and only the last title is cut short, its ellipsis says
// so: the cut title is the sign, and nothing is drawn over the day. Where an
// event does not show at all: the badge, a small red ball with a white plus;
// in a cell without room for it, the number of the events left out ("+3")
// in white on a small red lozenge; in one without room for that either, a
// mark: a smaller red ball, down to a speck in the smallest cells, kept
// apart from the day number so that it never reads as a full stop after it.
struct OverflowSign
{
    enum class Kind {
        Badge,
        Count,
        Mark,
        CutTitle,
    };
    Kind kind = Kind::Badge;
    // Where it is drawn (for a cut title, that title's frame); null where
    // the day shows none.
    QRectF rect;
    // The events the count says are left out.
    int count = 0;

    bool isNull() const { return rect.isNull(); }
    // Whether it is drawn over the day: a cut title is its own sign.
    bool isDrawn() const { return !isNull() && kind != Kind::CutTitle; }
    bool operator==(const OverflowSign &) const = default;
};

// The sign's kind as the layout's record names it: "badge", "count",
// "mark" or "cut title".
QString overflowSignName(OverflowSign::Kind kind);

// The sizes a sign of `kind` may take, the one it prefers first: a count is
// as wide as one of `count` (none for a count of nothing), a mark shrinks to
// its cell.
QList<QSizeF> overflowSignSizes(OverflowSign::Kind kind, int count);
// The standard place of a sign of `kind` and `size` in `cell`: 1 point
// above the cell's bottom edge, centred; a mark in the bottom right corner,
// away from where day numbers usually stand.
QRectF overflowSignRect(OverflowSign::Kind kind, const QRectF &cell, const QSizeF &size);
// The badge's standard place.
QRectF overflowBadgeRect(const QRectF &cell);
// What a mark keeps clear of around the day number's rectangles: about a
// digit's width at either side and a quarter of its height above and below,
// so that it reads as a sign of its own, never as punctuation.
Region keptClearByMark(const Region &numbers);
// The room a sign keeps from titles, frames and the day number: a point; a
// mark, which goes in the smallest cells, half as much.
qreal overflowSignClearance(OverflowSign::Kind kind);
// Where in `free` (a cell less what it must not cover) a sign's room of
// `standard`'s size goes: on `standard`'s band (the cell's bottom), else on
// the top band of `area` (beside the day number), else on the lowest band
// that has room, each time as near `standard`'s left edge as it can; null
// where there is none.
QRectF signRoomIn(const Region &free, const QRectF &standard, const QRectF &area);
// Where a sign of `kind` goes in `area` clear of `covered`, `standard` its
// standard place grown by the room it keeps (see signRoomIn); a mark may
// reach over the cell's frame line, keeping its room only from what it must
// not cover. Null where there is no room.
QRectF signRectIn(OverflowSign::Kind kind, const QRectF &area, const Region &covered, const QRectF &standard);
// Whether a cell whose day number takes `numbers` has room for a mark of 2
// points, as every cell keeps beside its number: only slivers of cells show
// a smaller one.
bool cellHasRoomForAMark(const QRectF &cell, const Region &numbers);
void drawOverflowSign(QPainter &painter, const OverflowSign &sign);
