#pragma once

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/Note.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <gtest/gtest.h>

// A document of the first half of 2008 with its monthly layout, with a
// settled history. The layout made its pages for the default range of the
// calendar's first year, and keeps them.
class LayoutTest : public ::testing::Test
{
protected:
    LayoutTest()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        calendar = document.makeNewCalendar();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 6, 30));
        layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
        settle();
    }
    ~LayoutTest() override { EventLoopTurn::finish(); }

    OVManagedObjectContext *context() { return document.managedObjectContext(); }
    UndoManager *undo() { return document.undoManager(); }

    // As the element commands make one: joined to the pages, then set up.
    DisplayItem *newElement(CalendarLayout::PageScope pages = CalendarLayout::PageScope::AllPages,
                            CalendarLayout *on = nullptr)
    {
        auto *item = context()->insertNewObject<DisplayItem>(DisplayItemEntity);
        (on ? on : layout)->addDisplayItemsObject(item, pages);
        item->setupAfterInsert();
        return item;
    }

    // A turned note of the current page and a month grid on every page; answers the grid.
    Grid *addTurnedNoteAndMonthGrid()
    {
        auto *note = context()->insertNewObject<Note>(NoteDisplayEntity);
        layout->addDisplayItemsObject(note, CalendarLayout::PageScope::CurrentPage);
        note->setupAfterInsert();
        note->setRotation(15);
        auto *grid = context()->insertNewObject<Grid>(GridEntity);
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setGridType(Grid::MonthGridType);
        grid->setupAfterInsert();
        return grid;
    }

    void settle()
    {
        EventLoopTurn::finish();
        undo()->removeAllActions();
    }

    // As the event list makes one, on the calendar, with a settled history.
    CalendarEvent *newEvent(const QString &title, const CalendarDate &day)
    {
        auto *event = context()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        calendar->addEventsObject(event);
        event->setStartDate(day);
        event->setTitle(title);
        settle();
        return event;
    }

    // "title YYYYMMDD" of each live event of the calendar, sorted.
    QStringList eventDays()
    {
        QStringList days;
        for (ManagedObject *object : calendar->allEvents())
            if (auto *event = dynamic_cast<Event *>(object); event && !event->isDeleted())
                days << QStringLiteral("%1 %2").arg(event->title(), event->startDate().descriptionDateOnly());
        days.sort();
        return days;
    }

    CalendarDocument document;
    Calendar *calendar = nullptr;
    CalendarLayout *layout = nullptr;
};
