#pragma once

#include "graphics/SpacePoint.h"

#include <QList>
#include <QRectF>
#include <QSet>

class DisplayItem;

// Which of a page's elements lie under a point or meet a rectangle, always
// searched from the top element down, so that the element drawn in front
// wins. A selected element's handles count as part of it; they reach
// `handleReach` page points round their points.
class PageHitTesting
{
public:
    // `items` bottom first, as the page stacks them.
    PageHitTesting(const QList<DisplayItem *> &items, const QSet<const DisplayItem *> &selected, qreal handleReach)
        : m_items(items)
        , m_selected(selected)
        , m_handleReach(handleReach)
    {
    }

    DisplayItem *displayItemAtPoint(const PagePoint &point) const;
    // Topmost first.
    QList<DisplayItem *> displayItemsAtPoint(const PagePoint &point) const;
    DisplayItem *displayItemInRect(const QRectF &rect) const;
    // Topmost first.
    QList<DisplayItem *> displayItemsInRect(const QRectF &rect) const;
    // The topmost selected element with a handle at `point`, even where
    // another element lies on top of it.
    DisplayItem *selectedDisplayItemWithControlPointAtPoint(const PagePoint &point) const;

private:
    bool hits(DisplayItem &item, const PagePoint &point) const;
    template<class Test>
    QList<DisplayItem *> topmostFirst(Test test, bool firstOnly) const;

    const QList<DisplayItem *> &m_items;
    const QSet<const DisplayItem *> &m_selected;
    qreal m_handleReach;
};
