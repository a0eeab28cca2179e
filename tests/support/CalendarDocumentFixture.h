/*
 * Builds a calendar document for tests in a known state: fixed dates, a chosen layout and nothing
 * to undo.
 */
#pragma once

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <memory>

// An untitled document whose calendar runs `months` months from January
// 2008, its current layout of the given interval (0 monthly, 1 weekly, 2
// daily), with no undo history.
inline std::unique_ptr<CalendarDocument> calendarDocument(int months, int interval = 0)
{
    const ScopedClock clock(CalendarDate(2008, 1, 10));
    std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    Calendar *calendar = document->calendar();
    calendar->setStartDate(CalendarDate(2008, 1, 1));
    // Months are added to the first of January, less one because January counts: 3 gives 1 March,
    // then 31 March.
    calendar->setEndDate(CalendarDate(2008, 1, 1).dateByAddingMonths(months - 1).lastDayOfMonth());
    if (interval != 0) {
        auto *layout = document->managedObjectContext()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
        layout->setLayoutInterval(interval);
        calendar->addLayoutsObject(layout);
        calendar->setCurrentLayout(layout);
    }
    // The turn is ended before the clearing, so that whatever it records on ending is cleared as
    // well and the document starts out unchanged.
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    document->changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    return document;
}
