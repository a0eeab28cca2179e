#include "platform/runloop/EventLoopTurn.h"

#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"
#include "tests/platform/store/StoreTestModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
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

namespace {

// A command as the user interface runs it: from the outermost event loop,
// changing the store and queueing a notification on both sides of a loop of
// its own (what a message box, a file dialog or a drag runs).
struct CommandWithNestedLoop
{
    CommandWithNestedLoop()
        : context(storeTestModel())
    {
        context.setUndoManager(&undo);
        owner = context.insertNewObject(QStringLiteral("Owner"));
        EventLoopTurn::finish();
        undo.removeAllActions();
        observer = center.addObserver(QStringLiteral("OwnerChanged"), nullptr, [this](const Notification &) {
            ++delivered;
            outer.quit();
        });
    }

    void change(const QString &name)
    {
        owner->setValueForKey(name, QStringLiteral("name"));
        queue.enqueue(Notification(QStringLiteral("OwnerChanged"), owner));
    }

    void run()
    {
        QTimer::singleShot(0, &outer, [this] {
            change(QStringLiteral("before the prompt"));
            QEventLoop nested;
            QTimer::singleShot(0, &nested, [&] {
                deliveredInNestedLoop = delivered;
                stepsInNestedLoop = undo.canUndo();
                nested.quit();
            });
            nested.exec();
            change(QStringLiteral("after the prompt"));
        });
        // Only there if the notification never comes.
        QTimer::singleShot(5000, &outer, &QEventLoop::quit);
        outer.exec();
    }

    UndoManager undo;
    ManagedObjectContext context;
    NotificationCenter center;
    NotificationQueue queue{center};
    NotificationObserver observer;
    QEventLoop outer;
    ManagedObject *owner = nullptr;
    int delivered = 0;
    int deliveredInNestedLoop = -1;
    bool stepsInNestedLoop = true;
};

} // namespace

TEST(EventLoopTurn, ANestedEventLoopDoesNotEndTheTurnOfTheCommandThatRunsIt)
{
    CommandWithNestedLoop command;
    command.run();
    EXPECT_EQ(command.deliveredInNestedLoop, 0) << "notifications wait for the command's end";
    EXPECT_FALSE(command.stepsInNestedLoop) << "no undo step closes half-way through the command";
    EXPECT_EQ(command.delivered, 1) << "the outermost loop ends the turn once the command is over";
    EXPECT_FALSE(EventLoopTurn::hasPendingWork());

    command.undo.undo();
    EXPECT_EQ(command.owner->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("untitled"))
        << "one undo step takes back both halves";
    EXPECT_FALSE(command.undo.canUndo());
}

TEST(EventLoopTurn, AHoldKeepsEventsLetThroughFromEndingTheTurn)
{
    int ran = 0;
    EventLoopTurn::atEnd(EventLoopTurn::ProcessPendingChanges, [&] { ++ran; });
    {
        const EventLoopTurn::Hold progressPanel;
        const EventLoopTurn::Hold nested;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}
