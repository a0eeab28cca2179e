#include "platform/notify/NotificationQueue.h"

#include "platform/PlatformLog.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>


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

bool NotificationQueue::isCoalesced(const Notification &notification, CoalesceMask mask) const
{
    if (mask == CoalesceNone)
        return false;
    if (mask.testFlag(CoalesceOnSender))
        return m_queuedByNameAndSender.contains({notification.name(), notification.sender()});
    return m_queuedByName.contains(notification.name());
}

void NotificationQueue::rebuildIndex()
{
    m_queuedByName.clear();
    m_queuedByNameAndSender.clear();
    for (const Notification &queued : m_queued) {
        ++m_queuedByName[queued.name()];
        ++m_queuedByNameAndSender[{queued.name(), queued.sender()}];
    }
}

void NotificationQueue::enqueue(const Notification &notification, CoalesceMask mask)
{
    if (isCoalesced(notification, mask))
        return;
    m_queued.push_back(notification);
    ++m_queuedByName[notification.name()];
    ++m_queuedByNameAndSender[{notification.name(), notification.sender()}];
    if (!m_postScheduled) {
        m_postScheduled = true;
        EventLoopTurn::atEnd(EventLoopTurn::PostQueuedNotifications, [this] { postQueued(); }, this);
    }
}

void NotificationQueue::dequeueMatching(const Notification &notification, CoalesceMask mask)
{
    if (std::erase_if(m_queued, [&](const Notification &queued) { return matches(queued, notification, mask); }) > 0)
        rebuildIndex();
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
        qCWarning(platformLog, "NotificationQueue::enqueueFromAnyThread: could not hand \"%s\" to the main thread",
                  qPrintable(notification.name()));
}

void NotificationQueue::postQueued()
{
    m_postScheduled = false;
    // Observers may enqueue again; those still go out before this turn ends.
    const std::vector<Notification> due = std::exchange(m_queued, {});
    m_queuedByName.clear();
    m_queuedByNameAndSender.clear();
    for (const Notification &notification : due)
        m_center.post(notification);
}
