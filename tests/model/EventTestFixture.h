#pragma once

#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "support/CalendarDatePrinting.h"

#include <gtest/gtest.h>

#include <vector>

// A document context with its root calendar, and a recorder of the date
// changes that events post.
class EventTest : public ::testing::Test
{
protected:
    EventTest()
    {
        EventLoopTurn::finish();
        context.setUndoManager(&undoManager);
        context.insertNewObject(QStringLiteral("Calendar"));
        EventLoopTurn::finish();
        undoManager.removeAllActions();
        dateChanges = NotificationCenter::defaultCenter().addObserver(
            EventDateChangedNotification, nullptr, [this](const Notification &n) { posted.push_back(n); });
    }
    ~EventTest() override { EventLoopTurn::finish(); }

    // A stored event as pasted or copied events are made: set up, not live.
    CalendarEvent *insertEvent()
    {
        auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        return event;
    }

    // The event a user works on: live, 10:00 to 11:30 on 5 March 2008, with
    // its making already behind it in the history.
    CalendarEvent *liveTimedEvent()
    {
        CalendarEvent *event = insertEvent();
        event->setStartDateAndTime(CalendarDate(2008, 3, 5, 10, 0));
        event->setEndDateAndTime(CalendarDate(2008, 3, 5, 11, 30));
        event->setUserVerifyBeforeChanges(true);
        settle();
        return event;
    }

    // One turn of the event loop, with the history of it forgotten.
    void settle()
    {
        EventLoopTurn::finish();
        undoManager.removeAllActions();
        posted.clear();
    }

    UndoManager undoManager;
    OVManagedObjectContext context;
    NotificationObserver dateChanges;
    std::vector<Notification> posted;
};
