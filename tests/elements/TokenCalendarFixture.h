#pragma once

#include "model/Calendar.h"
#include "model/IntervalName.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

// A document's calendar whose month and week-day names can be renamed, for
// tokens that show custom names and ranges of years.
class TokenCalendarFixture
{
public:
    TokenCalendarFixture()
    {
        // Early in the year, so a new calendar asks no question about
        // starting next year.
        const ScopedClock january(CalendarDate(2008, 1, 10, 9, 0));
        calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        EventLoopTurn::finish();
    }

    // Month 1 ... 12, week day 0 = Sunday.
    void renameMonth(int month, const QString &name) { rename(QStringLiteral("monthNames"), month - 1, name); }
    void renameWeekDay(int weekday, const QString &name) { rename(QStringLiteral("weekDayNames"), weekday, name); }

    void setRange(const CalendarDate &start, const CalendarDate &end)
    {
        calendar->setStartDate(start);
        calendar->setEndDate(end);
    }

    OVManagedObjectContext context;
    Calendar *calendar = nullptr;

private:
    void rename(const QString &relationship, int index, const QString &name)
    {
        for (ManagedObject *object : calendar->objectsForKey(relationship)) {
            if (auto *interval = dynamic_cast<IntervalName *>(object); interval && interval->index() == index)
                interval->setName(name);
        }
    }
};
