#pragma once

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>

// The events a grid has drawn so far in a pass, as the mask that keeps the
// events drawn after them (their shadows most of all) off them: a later
// event is drawn clipped to everything but the earlier outlines.
//
// An event only needs to be kept off the outlines within its own reach, so
// the mask answers the clip for one area at a time, holding only the
// outlines that meet it: a month of events costs a clip of a few outlines
// each, not one of every outline drawn before. The outlines are filed by
// the tiles of the page they touch, so finding them does not walk them all.
class EventShadowMask
{
public:
    // `outline` is taken in the painter's coordinates of the pass.
    void add(const QPainterPath &outline);
    // A clip for drawing inside `area`: the area without the outlines that
    // meet it; an empty path when none does and nothing needs clipping.
    QPainterPath clipWithin(const QRectF &area) const;
    bool isEmpty() const { return m_outlines.isEmpty(); }

private:
    // The tiles a rectangle touches, as tile coordinates.
    template<class Visit>
    static void forEachTile(const QRectF &rect, Visit visit);

    struct Outline
    {
        QPainterPath path;
        QRectF bounds;
    };
    QList<Outline> m_outlines;
    QHash<QPoint, QList<qsizetype>> m_outlinesByTile;
};
