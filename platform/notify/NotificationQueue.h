#pragma once

#include "platform/notify/Notification.h"

#include <QHash>
#include <QObject>

#include <utility>
#include <vector>

class NotificationCenter;

// Holds notifications to be posted "as soon as possible": at the end of the
// current event-loop turn, so that a burst of changes gives one notification.
// Lives on the main thread; enqueueFromAnyThread() is the way in for others.
class NotificationQueue : public QObject
{
    Q_OBJECT
public:
    // A queued notification swallows a later one it matches. Matching never
    // crosses names: a notification stands for one kind of change, and
    // swallowing another kind would lose it. So the sender flag alone and
    // both flags together mean "same name and same sender", the name flag
    // alone means "same name, whatever the sender".
    enum Coalescing {
        CoalesceNone = 0,
        CoalesceOnName = 1,
        CoalesceOnSender = 2,
    };
    Q_DECLARE_FLAGS(CoalesceMask, Coalescing)

    explicit NotificationQueue(NotificationCenter &center, QObject *parent = nullptr);
    ~NotificationQueue() override;

    static NotificationQueue &defaultQueue();

    void enqueue(const Notification &notification, CoalesceMask mask = {CoalesceOnName, CoalesceOnSender});
    // Removes the queued notifications that `notification` matches under `mask`.
    void dequeueMatching(const Notification &notification, CoalesceMask mask);

    // Safe from any thread: hands the enqueue to the queue's own (main) thread
    // without waiting for it.
    void enqueueFromAnyThread(const Notification &notification,
                              CoalesceMask mask = {CoalesceOnName, CoalesceOnSender});

private:
    void postQueued();
    bool isCoalesced(const Notification &notification, CoalesceMask mask) const;
    void rebuildIndex();

    NotificationCenter &m_center;
    std::vector<Notification> m_queued;
    // How many queued notifications have each name, and each name and sender:
    // a burst of thousands of changes in one turn must not compare every new
    // notification with every queued one.
    QHash<QString, int> m_queuedByName;
    QHash<std::pair<QString, const void *>, int> m_queuedByNameAndSender;
    bool m_postScheduled = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationQueue::CoalesceMask)
