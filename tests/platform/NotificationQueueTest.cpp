#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const int queueSenderA = 1;
const int queueSenderB = 2;

class NotificationQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { EventLoopTurn::finish(); }

    void record(const QString &name)
    {
        tokens.push_back(center.addObserver(name, nullptr, [this](const Notification &n) { heard.push_back(n); }));
    }

    NotificationCenter center;
    NotificationQueue queue{center};
    std::vector<Notification> heard;
    std::vector<NotificationObserver> tokens;
};

TEST_F(NotificationQueueTest, TenPostsInOneTurnAreDeliveredOnceOnTheNextTurn)
{
    record(QStringLiteral("Redraw"));
    for (int i = 0; i < 10; ++i)
        queue.enqueue(Notification(QStringLiteral("Redraw"), &queueSenderA), NotificationQueue::CoalesceOnName);
    EXPECT_TRUE(heard.empty()) << "queued notifications wait for the end of the turn";

    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationQueueTest, CoalescingMasks)
{
    using Q = NotificationQueue;
    const struct
    {
        Q::CoalesceMask mask;
        const char *secondName;
        const void *secondSender;
        size_t delivered;
    } cases[] = {
        {Q::CoalesceNone, "N", &queueSenderA, 2},
        {Q::CoalesceOnName, "N", &queueSenderB, 1},
        {Q::CoalesceOnName, "M", &queueSenderA, 2},
        {Q::CoalesceOnSender, "N", &queueSenderA, 1},
        {Q::CoalesceOnSender, "N", &queueSenderB, 2},
        {Q::CoalesceOnSender, "M", &queueSenderA, 2},
        {Q::CoalesceOnName | Q::CoalesceOnSender, "N", &queueSenderA, 1},
        {Q::CoalesceOnName | Q::CoalesceOnSender, "N", &queueSenderB, 2},
    };
    record(QString());
    for (const auto &c : cases) {
        heard.clear();
        queue.enqueue(Notification(QStringLiteral("N"), &queueSenderA, {{QStringLiteral("first"), true}}), c.mask);
        queue.enqueue(Notification(QString::fromLatin1(c.secondName), c.secondSender), c.mask);
        EventLoopTurn::finish();
        ASSERT_EQ(heard.size(), c.delivered) << "mask " << c.mask.toInt() << " second " << c.secondName;
        EXPECT_TRUE(heard.front().userInfo().contains(QStringLiteral("first"))) << "the earlier one stays";
    }
}

TEST_F(NotificationQueueTest, DequeueMatchingDropsQueuedNotifications)
{
    record(QString());
    queue.enqueue(Notification(QStringLiteral("N"), &queueSenderA));
    queue.enqueue(Notification(QStringLiteral("N"), &queueSenderB));
    queue.dequeueMatching(Notification(QStringLiteral("N"), &queueSenderA), NotificationQueue::CoalesceOnSender);
    // What was dequeued no longer swallows a new post; what stays still does.
    queue.enqueue(Notification(QStringLiteral("N"), &queueSenderA));
    queue.enqueue(Notification(QStringLiteral("N"), &queueSenderB));
    EventLoopTurn::finish();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.front().sender(), &queueSenderB);
    EXPECT_EQ(heard.back().sender(), &queueSenderA);
}

TEST_F(NotificationQueueTest, ObserverMayEnqueueWhileTheQueueIsPosted)
{
    auto token = center.addObserver(QStringLiteral("First"), nullptr, [this](const Notification &) {
        queue.enqueue(Notification(QStringLiteral("Second")));
    });
    record(QStringLiteral("Second"));
    queue.enqueue(Notification(QStringLiteral("First")));
    EventLoopTurn::finish();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationQueueTest, PostFromAWorkerThreadArrivesOnTheMainThread)
{
    QThread *deliveredOn = nullptr;
    auto token = center.addObserver(QStringLiteral("Fetched"), nullptr,
                                    [&](const Notification &) { deliveredOn = QThread::currentThread(); });
    std::thread worker([this] {
        for (int i = 0; i < 3; ++i)
            queue.enqueueFromAnyThread(Notification(QStringLiteral("Fetched"), &queueSenderA));
    });
    worker.join();
    EXPECT_EQ(deliveredOn, nullptr) << "the worker must not post by itself";

    QElapsedTimer timer;
    timer.start();
    while (!deliveredOn && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST(DefaultNotificationQueue, PostsOnTheDefaultCentre)
{
    int calls = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(QStringLiteral("DefaultQueueProbe"), nullptr,
                                                                 [&](const Notification &) { ++calls; });
    NotificationQueue::defaultQueue().enqueue(Notification(QStringLiteral("DefaultQueueProbe")));
    NotificationQueue::defaultQueue().enqueue(Notification(QStringLiteral("DefaultQueueProbe")));
    EventLoopTurn::finish();
    EXPECT_EQ(calls, 1);
}

} // namespace
