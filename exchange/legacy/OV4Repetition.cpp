#include "exchange/legacy/OV4Repetition.h"

#include "exchange/legacy/OV4GeneratorTranslation.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "model/RecurrenceExpansion.h"

namespace {

// Steps without range dates give no days to compare a rule with: the old
// program repeated them without end, as their rule does.
bool hasOpenRange(const OV4Event &event)
{
    return event.iterators.size() == 1 && !event.iterators.constFirst().hasConstraints &&
           event.iterators.constFirst().StartOfRange.isNull();
}

} // namespace

OV4Repetition OV4Repetition::forEvent(const OV4Event &event, const CalendarDate &eventDay,
                                      const CalendarDate &calendarStart, const CalendarDate &calendarEnd)
{
    OV4Repetition repetition;
    const CalendarDate day = eventDay.beginningOfDay();
    for (const CalendarDate &date : event.detachedEventDatesFrom(calendarStart, calendarEnd)) {
        if (date != day)
            repetition.detachedDates.append(date);
    }
    if (!event.canTranslateRecurrence())
        return repetition;
    const std::optional<RecurrenceRule> rule = populateRecurrence(event);
    if (!rule)
        return repetition;
    const QList<CalendarDate> ruleDates =
        RecurrenceExpansion::recurrenceDates(*rule, day, calendarStart, calendarEnd).dates.value_or(QList<CalendarDate>());
    if (ruleDates == repetition.detachedDates || hasOpenRange(event)) {
        repetition.rule = rule;
        repetition.detachedDates.clear();
    }
    return repetition;
}
