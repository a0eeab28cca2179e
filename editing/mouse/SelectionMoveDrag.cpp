/*
 * Moves the elements by comparing where the first one stands with where the pointer says it should
 * be, and offsets them all by the difference. dragTo() feeds the threshold that released() later
 * asks whether this was a click.
 */
#include "editing/mouse/SelectionMoveDrag.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/DragInfoTip.h"
#include "elements/items/LengthFormatter.h"
#include "grids/mouse/GridDragDriver.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <algorithm>

SelectionMoveDrag::SelectionMoveDrag(const QList<DisplayItem *> &items, const Press &press,
                                     const GridDragDriver &driver, std::function<void()> click)
    : m_pageBounds(press.pageBounds)
    , m_threshold(press.layout, press.point)
    , m_press(press.point)
    , m_driver(driver)
    , m_click(std::move(click))
{
    // Shared ownership keeps the elements alive until the drag ends.
    for (DisplayItem *item : items)
        m_items.append(std::static_pointer_cast<DisplayItem>(item->shared_from_this()));
    if (!m_items.isEmpty())
        m_start = QPointF(m_items.first()->x(), m_items.first()->y());
}

void SelectionMoveDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &tip)
{
    // The threshold sees the held point too: pushing outward from a press on the page's edge moves
    // nothing.
    const PagePoint point = m_driver.modifiers() & Qt::MetaModifier ? pagePoint : heldOnPage(pagePoint);
    if (!m_threshold.passedAt(point))
        return;
    if (m_items.isEmpty())
        return;
    const QPointF moved = QPointF(m_items.first()->x(), m_items.first()->y()) - m_start;
    // Pressed at x 10 with the element at 100, a pointer at 13.3 asks for 3.3. If the element
    // lands on 103.5, a pointer at 14 then asks for 4 - 3.5 = 0.5.
    const QPointF delta = (point - m_press) - moved;
    if (!delta.isNull()) {
        for (const std::shared_ptr<DisplayItem> &item : std::as_const(m_items))
            item->offset(delta);
    }
    if (m_items.size() == 1) {
        const LengthFormatter &units = tip.unitsFormatter();
        tip.setInfoString(stringWithFormat(ovString(QStringLiteral("InfoDisplayItemMoveFormatString")),
                                           {units.stringForLength(m_items.first()->x()),
                                            units.stringForLength(m_items.first()->y())}));
    }
}

void SelectionMoveDrag::released(Qt::KeyboardModifiers)
{
    // An empty function would throw when called.
    if (!m_threshold.passed() && m_click)
        m_click();
}

PagePoint SelectionMoveDrag::heldOnPage(const PagePoint &point) const
{
    return PagePoint(std::clamp(point.x(), m_pageBounds.left(), m_pageBounds.right()),
                     std::clamp(point.y(), m_pageBounds.top(), m_pageBounds.bottom()));
}
