#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(EventLoopTurn, RunsScheduledWorkInPhaseOrderIncludingWorkAddedWhileRunning)
{
    std::vector<int> order;
    EventLoopTurn::atEnd(EventLoopTurn::CloseUndoGroups, [&] { order.push_back(3); });
    EventLoopTurn::atEnd(EventLoopTurn::ProcessPendingChanges, [&] {
        order.push_back(2);
        EventLoopTurn::atEnd(EventLoopTurn::PostQueuedNotifications, [&] { order.push_back(1); });
    });
    EventLoopTurn::atEnd(EventLoopTurn::PostQueuedNotifications, [&] { order.push_back(1); });
    EventLoopTurn::finish();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 3}));
    EXPECT_FALSE(EventLoopTurn::hasPendingWork());
}

TEST(EventLoopTurn, RunsOnTheNextTurnOfTheEventLoopAndSkipsDestroyedGuards)
{
    int ran = 0;
    auto guard = std::make_unique<QObject>();
    EventLoopTurn::atEnd(EventLoopTurn::ProcessPendingChanges, [&] { ++ran; });
    EventLoopTurn::atEnd(EventLoopTurn::ProcessPendingChanges, [&] { ran += 10; }, guard.get());
    guard.reset();
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}
