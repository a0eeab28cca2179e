#pragma once

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <gtest/gtest.h>

// A document of the first half of 2008 whose monthly layout has its first
// three pages made, with a settled history.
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
        visitPages(layout, 3);
        settle();
    }
    ~LayoutTest() override { EventLoopTurn::finish(); }

    OVManagedObjectContext *context() { return document.managedObjectContext(); }
    UndoManager *undo() { return document.undoManager(); }

    // Makes the first `count` pages of `on`, and comes back to the first.
    static void visitPages(CalendarLayout *on, int count)
    {
        for (int page = count - 1; page >= 0; --page)
            on->setCurrentPage(page);
    }

    // As the element commands make one: joined to the pages, then set up.
    DisplayItem *newElement(CalendarLayout::PageScope pages = CalendarLayout::PageScope::AllPages,
                            CalendarLayout *on = nullptr)
    {
        auto *item = context()->insertNewObject<DisplayItem>(DisplayItemEntity);
        (on ? on : layout)->addDisplayItemsObject(item, pages);
        item->setupAfterInsert();
        return item;
    }

    void settle()
    {
        EventLoopTurn::finish();
        undo()->removeAllActions();
    }

    CalendarDocument document;
    Calendar *calendar = nullptr;
    CalendarLayout *layout = nullptr;
};
