#include "elements/items/ElementRedraw.h"

#include "elements/items/ItemConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/notify/RedrawRequestClock.h"
#include "platform/store/ManagedObject.h"

ElementRedraw::ElementRedraw(const ManagedObject &element)
    : m_element(element)
{
}

void ElementRedraw::needsDisplay()
{
    if (m_aboutToRevert)
        return;
    if (!m_onlyMoving)
        m_regenCacheImage = true;
    if (!needsDisplaySuppressed())
        postNeedsDisplayNotification();
}

void ElementRedraw::needsCacheRedisplay()
{
    if (!m_aboutToRevert && !needsDisplaySuppressed())
        postNeedsDisplayNotification();
}

void ElementRedraw::postNeedsDisplayNotification()
{
    m_lastDisplayRequest = RedrawRequestClock::stamp();
    // Many changes in one turn, a drag step's included, draw the element once.
    NotificationQueue::defaultQueue().enqueue(Notification(DisplayItemNeedsDisplayNotification, &m_element),
                                              {NotificationQueue::CoalesceOnSender});
}

void ElementRedraw::needsUIUpdate() const
{
    NotificationCenter::defaultCenter().post(DisplayItemNeedsUIUpdateNotification, &m_element);
}

void ElementRedraw::needsOverlaySelectionUpdate() const
{
    NotificationCenter::defaultCenter().post(DisplayItemNeedsOverlaySelectionUpdateNotification, &m_element);
}
