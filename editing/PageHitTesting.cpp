/*
 * Finds the elements at a point or in a rectangle. Each query hands its own test to one shared
 * walk, which starts at the end of the stacking list and either stops at the first match or
 * collects them all. The queries for a single element turn an empty result into null. Point tests
 * depend on the selection, because a selected element is also hit on its handles.
 */
#include "editing/PageHitTesting.h"

#include "elements/items/DisplayItem.h"

template<class Test>
QList<DisplayItem *> PageHitTesting::topmostFirst(Test test, bool firstOnly) const
{
    QList<DisplayItem *> found;
    // The list is stacked bottom first, so the reverse walk meets the front element first.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if (!test(**it))
            continue;
        found.append(*it);
        if (firstOnly)
            break;
    }
    return found;
}

namespace {

DisplayItem *firstOf(const QList<DisplayItem *> &items)
{
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

bool PageHitTesting::hits(DisplayItem &item, const PagePoint &point) const
{
    const auto selection = m_selected.contains(&item) ? ElementSelection::Selected : ElementSelection::Unselected;
    return item.hitTesting().hitTest(point.toPointF(), selection, m_handleReach);
}

DisplayItem *PageHitTesting::displayItemAtPoint(const PagePoint &point) const
{
    return firstOf(topmostFirst(
[&](DisplayItem &item) { return hits(item, point); },
        true));
}

QList<DisplayItem *> PageHitTesting::displayItemsAtPoint(const PagePoint &point) const
{
    return topmostFirst(
[&](DisplayItem &item) { return hits(item, point); },
        false);
}

DisplayItem *PageHitTesting::displayItemInRect(const QRectF &rect) const
{
    return firstOf(topmostFirst([&](DisplayItem &item) { return item.hitTesting().intersectsRect(rect); }, true));
}

QList<DisplayItem *> PageHitTesting::displayItemsInRect(const QRectF &rect) const
{
    return topmostFirst([&](DisplayItem &item) { return item.hitTesting().intersectsRect(rect); }, false);
}

DisplayItem *PageHitTesting::selectedDisplayItemWithControlPointAtPoint(const PagePoint &point) const
{
    return firstOf(topmostFirst(
        [&](DisplayItem &item) {
            // Unselected elements are passed over before their handles are tested. An answer of 0
            // is a hit; only a negative one means that no handle is there.
            return m_selected.contains(&item) && item.geometry().hitTestInControlPoint(point.toPointF(), m_handleReach) >= 0;
        },
        true));
}
