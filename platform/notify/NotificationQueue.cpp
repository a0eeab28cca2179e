#include "platform/notify/NotificationQueue.h"

#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <algorithm>

namespace {

bool matches(const Notification &queued, const Notification &notification, NotificationQueue::CoalesceMask mask)
{
    if (mask == NotificationQueue::CoalesceNone || queued.name() != notification.name())
        return false;
    return !mask.testFlag(NotificationQueue::CoalesceOnSender) || queued.sender() == notification.sender();
}

} // namespace

NotificationQueue::NotificationQueue(NotificationCenter &center, QObject *parent)
    : QObject(parent)
    , m_center(center)
{
}

NotificationQueue::~NotificationQueue() = default;

NotificationQueue &NotificationQueue::defaultQueue()
{
    static NotificationQueue *queue = [] {
        auto *created = new NotificationQueue(NotificationCenter::defaultCenter());
        // The first caller may be a worker thread; the queue still belongs to
        // the main thread, where its notifications are posted.
        if (auto *application = QCoreApplication::instance())
            created->moveToThread(application->thread());
        return created;
    }();
    return *queue;
}

void NotificationQueue::enqueue(const Notification &notification, CoalesceMask mask)
{
    const bool coalesced = std::any_of(m_queued.begin(), m_queued.end(),
                                       [&](const Notification &queued) { return matches(queued, notification, mask); });
    if (coalesced)
        return;
    m_queued.push_back(notification);
    if (!m_postScheduled) {
        m_postScheduled = true;
        EventLoopTurn::atEnd(EventLoopTurn::PostQueuedNotifications, [this] { postQueued(); }, this);
    }
}

void NotificationQueue::dequeueMatching(const Notification &notification, CoalesceMask mask)
{
    std::erase_if(m_queued, [&](const Notification &queued) { return matches(queued, notification, mask); });
}

void NotificationQueue::enqueueFromAnyThread(const Notification &notification, CoalesceMask mask)
{
    if (QThread::currentThread() == thread()) {
        enqueue(notification, mask);
        return;
    }
    // Delivered by the queue's own thread; dropped with the queue if it goes first.
    const bool handedOver = QMetaObject::invokeMethod(
        this, [this, notification, mask] { enqueue(notification, mask); }, Qt::QueuedConnection);
    if (!handedOver)
        qWarning("NotificationQueue::enqueueFromAnyThread: could not hand \"%s\" to the main thread",
                 qPrintable(notification.name()));
}

void NotificationQueue::postQueued()
{
    m_postScheduled = false;
    // Observers may enqueue again; those still go out before this turn ends.
    const std::vector<Notification> due = std::exchange(m_queued, {});
    for (const Notification &notification : due)
        m_center.post(notification);
}
